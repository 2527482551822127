// The windowing platform's API, as the program calls it.
//
// Our own small platform: the names, numbers and observable behaviour the
// calculator relies on, drawn in software and shown through a host backend.
// Handles are 16 bits, WPARAM 16 and LPARAM 32, text is single-byte
// Windows-1252. Pointers do not fit in an LPARAM on a 64-bit host, so the few
// messages that carry one (WM_SETTEXT, WM_GETTEXT) carry a token made by
// PtrParam instead; see below.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------- basic types
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint16_t;
using LONG = int32_t;
using BOOL = int;
using WPARAM = uint16_t;
using LPARAM = int32_t;
using LRESULT = int32_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;

using HANDLE = uint16_t;
using HWND = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HPEN = HANDLE;
using HBRUSH = HANDLE;
using HBITMAP = HANDLE;
using HFONT = HANDLE;
using HICON = HANDLE;
using HCURSOR = HANDLE;
using HINSTANCE = HANDLE;
using HGLOBAL = HANDLE;
using HMENU = HANDLE;

// BOOL is a plain int, so any nonzero value is true in an if, but a test written as == TRUE
// matches only 1 and misses every other nonzero result.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// LOWORD and HIWORD split the packed DWORDs that MoveTo and GetTextExtent return. For example, an
// extent of 0x000D0028 is 40 pixels wide from LOWORD and 13 high from HIWORD.
constexpr WORD LOWORD(DWORD l) {
    return static_cast<WORD>(l & 0xFFFF);
}
// The result is an unsigned WORD, so a packed negative coordinate comes back large: a y of -2
// stored as 0xFFFE reads as 65534 and must be cast to int16_t to get -2 again.
constexpr WORD HIWORD(DWORD l) {
    return static_cast<WORD>((l >> 16) & 0xFFFF);
}
// Both halves widen to DWORD before the shift, so lo cannot sign-extend into hi. The result is
// then read as a signed LONG, so a hi of 0x8000 or above gives a negative value. For example,
// MAKELONG(1, 0xFFFF) is 0xFFFF0001, which is -65535.
constexpr LONG MAKELONG(WORD lo, WORD hi) {
    return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
// LPARAM and LONG are both int32_t, so this packs exactly like MAKELONG, with the low word first,
// in the order LOWORD and HIWORD take it apart.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return MAKELONG(lo, hi);
}
// LOBYTE and HIBYTE split a WORD: 0x1234 gives 0x34 and 0x12. HIBYTE needs no mask, because
// shifting a 16-bit value right by 8 leaves at most 8 bits.
constexpr BYTE LOBYTE(WORD w) {
    return static_cast<BYTE>(w & 0xFF);
}
constexpr BYTE HIBYTE(WORD w) {
    return static_cast<BYTE>(w >> 8);
}

// Red goes in the lowest byte and blue in bits 16 to 23, with the top byte zero. RGB(255, 128, 0)
// is 0x000080FF. This is the reverse of the 0xAARRGGBB order that IconPixels returns, so moving
// between the two swaps red and blue.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
// GetRValue, GetGValue and GetBValue undo RGB byte by byte and ignore the top byte: 0x000080FF
// gives 255, 128 and 0.
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// The fields are 16-bit, so a coordinate must lie within -32768 to 32767. An int that does not fit
// wraps modulo 65536 when stored here.
struct POINT {
    int16_t x = 0, y = 0;
};
// RECT and POINT start at all zeros, so a default-constructed one is defined even before an API
// call fills it. RECT has the same 16-bit range limit as POINT.
struct RECT {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// All fields start at zero: hwnd 0, message WM_NULL and parameters 0. time has the DWORD width of
// GetTickCount.
struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Every field defaults to zero or null, so a caller sets only what it needs before RegisterClass.
struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = 0;
    HICON hIcon = 0;
    HCURSOR hCursor = 0;
    // For example, COLOR_WINDOW + 1 gives 6. The + 1 stops index 0, COLOR_SCROLLBAR, from reading
    // as handle 0.
    HBRUSH hbrBackground = 0; // a brush, or a system colour index + 1
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// BeginPaint fills this and EndPaint takes the same struct back. rgbReserved starts zeroed.
struct PAINTSTRUCT {
    HDC hdc = 0;
    BOOL fErase = FALSE;
    RECT rcPaint;
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[16] = {};
};

// The classic 14-byte bitmap description; bmBits is a host pointer here.
struct BITMAP {
    int16_t bmType = 0;
    int16_t bmWidth = 0;
    int16_t bmHeight = 0;
    int16_t bmWidthBytes = 0;
    BYTE bmPlanes = 0;
    BYTE bmBitsPixel = 0;
    // Because this is a host pointer, sizeof(BITMAP) is more than the classic 14 bytes on a 64-bit
    // host.
    void* bmBits = nullptr;
};

// lopnStyle takes the PS_ values below and lopnColor an RGB value.
struct LOGPEN {
    UINT lopnStyle = 0;
    POINT lopnWidth;
    COLORREF lopnColor = 0;
};

// This holds only a subset of the text metric fields, all 16-bit, and they stay zero until
// GetTextMetrics fills them.
struct TEXTMETRIC {
    int16_t tmHeight = 0;
    int16_t tmAscent = 0;
    int16_t tmDescent = 0;
    int16_t tmInternalLeading = 0;
    int16_t tmExternalLeading = 0;
    int16_t tmAveCharWidth = 0;
    int16_t tmMaxCharWidth = 0;
};

// Resource names: a text, or a small integer in the pointer (MAKEINTRESOURCE).
inline const char* MAKEINTRESOURCE(WORD id) {
    // The id becomes the pointer's address and is never dereferenced. For example, 32512 becomes
    // the address 0x7F00.
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(id));
}
// Any name at or below 0xFFFF is taken as an integer id, so this relies on no real string living
// at such a low address. A nullptr also passes the test, as id 0.
inline bool IS_INTRESOURCE(const char* name) {
    return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}
// IDI_APPLICATION and IDC_ARROW share the number 32512. Which resource is meant depends only on
// whether LoadIcon or LoadCursor receives it.
inline const char* const IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const char* const IDC_ARROW = MAKEINTRESOURCE(32512);
inline const char* const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const char* const IDC_WAIT = MAKEINTRESOURCE(32514);

// ---------------------------------------------------------------- messages
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// WM_MOUSEFIRST and WM_MOUSELAST bound the range 0x0200 to 0x0209 for the first and last filters
// of GetMessage and PeekMessage. The key range below runs from 0x0100 to 0x0108 and includes
// numbers that have no constant here.
constexpr UINT WM_MOUSEFIRST = WM_MOUSEMOVE;
constexpr UINT WM_MOUSELAST = WM_MBUTTONDBLCLK;
constexpr UINT WM_KEYFIRST = WM_KEYDOWN;
constexpr UINT WM_KEYLAST = 0x0108;
// Messages from here up mean whatever the receiving window's class says. The EM_ and BM_ messages
// below are small offsets from WM_USER, so EM_GETSEL is 0x0400.
constexpr UINT WM_USER = 0x0400;

// Edit control messages and notifications.
constexpr UINT EM_GETSEL = WM_USER + 0;
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_GETMODIFY = WM_USER + 8;
constexpr UINT EM_SETMODIFY = WM_USER + 9;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;
// EN_ and BN_ values are notification codes, not message numbers, so BN_CLICKED being 0 does not
// clash with WM_NULL.
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_ERRSPACE = 0x0500;
constexpr WORD EN_MAXTEXT = 0x0501;

// Button messages and notifications.
constexpr UINT BM_GETSTATE = WM_USER + 2;
constexpr UINT BM_SETSTATE = WM_USER + 3;
constexpr UINT BM_SETSTYLE = WM_USER + 4;
// Zero is a real notification here, so code cannot use 0 to mean no notification.
constexpr WORD BN_CLICKED = 0;

// WM_GETDLGCODE answers.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// WM_ACTIVATE states, WM_SIZE kinds, WM_SYSCOMMAND codes.
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;
constexpr WORD SIZE_RESTORED = 0;
constexpr WORD SIZE_MINIMIZED = 1;
constexpr WORD SIZE_MAXIMIZED = 2;
// SC_ codes are WM_SYSCOMMAND values, not bit flags, so they are compared whole.
constexpr WORD SC_MINIMIZE = 0xF020;
constexpr WORD SC_CLOSE = 0xF060;
constexpr WORD SC_RESTORE = 0xF120;

// Mouse key flags in WPARAM.
constexpr WORD MK_LBUTTON = 0x0001;
constexpr WORD MK_RBUTTON = 0x0002;
constexpr WORD MK_SHIFT = 0x0004;
constexpr WORD MK_CONTROL = 0x0008;
constexpr WORD MK_MBUTTON = 0x0010;

// Virtual keys ('0'..'9' and 'A'..'Z' are their characters).
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;

// ---------------------------------------------------------------- styles
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// WS_CAPTION is two bits, WS_BORDER | WS_DLGFRAME. Test it with (style & WS_CAPTION) ==
// WS_CAPTION, because a style with only WS_BORDER also makes style & WS_CAPTION nonzero.
constexpr DWORD WS_CAPTION = 0x00C00000; // border and dialog frame
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// WS_MINIMIZEBOX has the same value as WS_GROUP, and WS_MAXIMIZEBOX the same as WS_TABSTOP, so the
// meaning of these bits depends on the kind of window the style is given to.
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// This evaluates to 0x00CF0000.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The alignment sits in the low two bits and ES_LEFT is 0, so test for it with (style & (ES_CENTER
// | ES_RIGHT)) == 0.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;

// BS_PUSHBUTTON is 0 in the same way, so it can be told from BS_DEFPUSHBUTTON only by the absence
// of bit 1.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;

constexpr DWORD SS_LEFT = 0x0000;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// Casting 0x8000 to int16_t gives -32768, the lowest value a 16-bit coordinate can hold.
constexpr int CW_USEDEFAULT = static_cast<int16_t>(0x8000);

// The negative indices select built-in window fields. GWW_ID is read with GetWindowWord, and the
// GWL_ ones with GetWindowLong.
constexpr int GWL_WNDPROC = -4; // not readable as a LONG here: see SubclassWindow
constexpr int GWW_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// SW_SHOWNORMAL and SW_NORMAL are both 1.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// The SWP_ values are bit flags. SWP_NOSIZE | SWP_NOMOVE is 0x0003.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// PM_NOREMOVE is 0, so a PeekMessage call with a remove argument of 0 leaves the message in the
// queue.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// MB_ICONEXCLAMATION (0x30) contains the bit of MB_ICONSTOP (0x10). An icon must therefore be
// found by comparing type & 0x30 with each value, not by testing one bit.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;

// ---------------------------------------------------------------- system colours and metrics
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;

// ---------------------------------------------------------------- GDI constants
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// These are indices for GetStockObject, not handles. HOLLOW_BRUSH is another name for NULL_BRUSH.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;

// These are modes for SetBkMode, and GetBkMode returns them.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Raster operation codes, passed whole as the last argument of BitBlt or PatBlt.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// DT_LEFT is 0, so left alignment is the absence of DT_CENTER and DT_RIGHT.
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// ---------------------------------------------------------------- KERNEL constants
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
// GHND evaluates to 0x0042: movable and zero-filled.
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// The WF_ values are bit flags in the result of GetWinFlags. WF_STANDARD and WF_WIN286 share 0x10,
// and WF_ENHANCED and WF_WIN386 share 0x20.
constexpr DWORD WF_PMODE = 0x0001;
constexpr DWORD WF_CPU286 = 0x0002;
constexpr DWORD WF_CPU386 = 0x0004;
constexpr DWORD WF_CPU486 = 0x0008;
constexpr DWORD WF_STANDARD = 0x0010;
constexpr DWORD WF_WIN286 = 0x0010;
constexpr DWORD WF_ENHANCED = 0x0020;
constexpr DWORD WF_WIN386 = 0x0020;
constexpr DWORD WF_CPU086 = 0x0040;
constexpr DWORD WF_CPU186 = 0x0080;

// CF_TEXT and CF_BITMAP are clipboard format numbers for SetClipboardData, GetClipboardData and
// IsClipboardFormatAvailable.
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;

// ---------------------------------------------------------------- USER
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc);

// The position and size are ints here, but a window's rectangle is read back through the 16-bit
// RECT.
HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);

// A PtrParam token lives only as long as its PtrParam. A pointer-carrying message sent with
// SendMessage therefore gets a live token, but one queued with PostMessage may be read after the
// PtrParam is gone, and PtrFromParam then gives null.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// To chain to a replaced procedure, keep what SubclassWindow returned and pass it here.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A window procedure is a host pointer and does not fit the 32-bit
// GetWindowLong: this replaces a window's procedure and returns the old one.
WNDPROC SubclassWindow(HWND hwnd, WNDPROC proc);
// This reads a window's procedure without changing it, since GWL_WNDPROC cannot return it through
// a 32-bit LONG.
WNDPROC GetWindowProc(HWND hwnd);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();

void GetClientRect(HWND hwnd, RECT* rect);
void GetWindowRect(HWND hwnd, RECT* rect);
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
void MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
HWND WindowFromPoint(POINT screenPoint);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

void SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int size);
int GetWindowTextLength(HWND hwnd);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
WORD GetWindowWord(HWND hwnd, int index);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
LRESULT SendDlgItemMessage(HWND parent, int id, UINT msg, WPARAM wParam, LPARAM lParam);
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
int GetClassName(HWND hwnd, char* buffer, int size);
// One host pointer per window for whoever manages window objects.
void SetWindowPtr(HWND hwnd, void* ptr);
void* GetWindowPtr(HWND hwnd);

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
void UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// elapseMs is a 16-bit UINT, so the longest interval is 65535 ms, about 65.5 seconds.
UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, void* timerProc);
BOOL KillTimer(HWND hwnd, UINT id);
// A DWORD of milliseconds wraps after 2^32 ms, about 49.7 days. Unsigned subtraction of two
// readings still gives the right elapsed time across one wrap.
DWORD GetTickCount();

int16_t GetKeyState(int vk);

// The colour comes back in the RGB byte order, readable with GetRValue, GetGValue and GetBValue.
COLORREF GetSysColor(int index);
// Changes colours for the rest of the run; every top-level window hears
// WM_SYSCOLORCHANGE and everything is repainted.
void SetSysColors(int count, const int* indices, const COLORREF* colors);
int GetSystemMetrics(int index);

HICON LoadIcon(HINSTANCE instance, const char* name);
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
HCURSOR SetCursor(HCURSOR cursor);

int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

void DrawFocusRect(HDC hdc, const RECT* rect);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC hdc, const RECT* rect);
int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format);

BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
HWND GetOpenClipboardWindow();

// SetRect takes ints but RECT fields are 16-bit, so values outside -32768 to 32767 wrap.
void SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL IsRectEmpty(const RECT* rect);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
void OffsetRect(RECT* rect, int dx, int dy);
void InflateRect(RECT* rect, int dx, int dy);

// ---------------------------------------------------------------- GDI
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* out);

// Memory DCs count as live objects until DeleteDC.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);

// For example, an old position of (10, -2) comes back as 0xFFFE000A. HIWORD gives 65534, and a
// cast to int16_t gives -2 again.
DWORD MoveTo(HDC hdc, int x, int y); // the old position, x low and y high
BOOL LineTo(HDC hdc, int x, int y);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count);
DWORD GetTextExtent(HDC hdc, const char* text, int count); // width low, height high
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);

// ---------------------------------------------------------------- KERNEL
HGLOBAL GlobalAlloc(UINT flags, DWORD size);
void* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
HGLOBAL GlobalFree(HGLOBAL mem);
DWORD GlobalSize(HGLOBAL mem);

UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file);
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int size, const char* file);
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);

// The result is the WF_ flags above ORed together.
DWORD GetWinFlags();
DWORD GetFreeSpace(UINT flags);

// ---------------------------------------------------------------- pointer tokens
// A pointer travels in an LPARAM as a token that stays valid while the
// PtrParam that made it lives, which is the length of one SendMessage.
class PtrParam {
  public:
    // The constructor is explicit, so a bare pointer never turns into a PtrParam by accident.
    explicit PtrParam(const void* ptr);
    // Destruction ends the token's life, and after that PtrFromParam gives null for it.
    ~PtrParam();
    // Copying is deleted so each token has one owner whose lifetime alone decides how long the
    // token lasts.
    PtrParam(const PtrParam&) = delete;
    PtrParam& operator=(const PtrParam&) = delete;
    // The implicit conversion lets a temporary be passed straight as the lParam argument. For
    // example, in SendMessage(hwnd, WM_SETTEXT, 0, PtrParam(text)) the temporary lives until the
    // end of the full expression, and so through the whole call.
    operator LPARAM() const { return token_; }

  private:
    // This is the value that goes into the LPARAM in place of the pointer itself.
    LPARAM token_;
};
// The pointer behind a token, or null for a token that is not live.
void* PtrFromParam(LPARAM token);
