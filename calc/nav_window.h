// The calculator window: five heading rows on a steel panel, COPY and
// PASTE, the picture button that opens the About window, and the program's
// icon. It carries the chain's stored values and the state of a drag, and
// remembers its screen position in the profile file.
#pragma once

#include "framework/window.h"

#include <cstdint>

class TBitButton;
class TCourseEdit;
class TNavEdit;

// The row captions, the side letters and the profile's file and section.
extern const char* const Label[5];
extern const char* const West;
extern const char* const East;
extern const char* const NavProfile;
extern const char* const ThisApp;

// Control identifiers.
enum : int {
    IdTrueLabel = 55, // to 59, one label per row
    IdAbout = 60,
    IdCopy = 61,
    IdPaste = 62,
    IdTrue = 100,
    IdVar = 101,
    IdVarSide = 102,
    IdMag = 103,
    IdDev = 104,
    IdDevSide = 105,
    IdComp = 106,
};

class TNavWindow : public TWindow {
  public:
    TNavWindow(TWindowsObject* parent, const char* title, TModule* module = nullptr);
    ~TNavWindow() override;

    HICON NavIcon = 0;
    RECT IconBox{};
    HBITMAP SteelBmp = 0;
    RECT PanelBox{};
    RECT RowLine[5]{};
    TBitButton* AboutBtn = nullptr;
    TCourseEdit* TrueEdit = nullptr;
    TCourseEdit* VarEdit = nullptr;
    TNavEdit* VarSide = nullptr;
    TCourseEdit* MagEdit = nullptr;
    TCourseEdit* DevEdit = nullptr;
    TNavEdit* DevSide = nullptr;
    TCourseEdit* CompEdit = nullptr;
    // The chain: headings as computed (not kept in 0..359), the magnitudes
    // of Variation and Deviation in 0..359, their signs +1 West, -1 East.
    int16_t TrueVal = 0;
    int16_t VarVal = 0;
    int16_t VarSign = 1;
    int16_t MagVal = 0;
    int16_t DevVal = 0;
    int16_t DevSign = 1;
    int16_t CompVal = 0;
    // The drag: its kind, and the row whose line is lit (0 for none).
    int16_t PasteMode = 0;
    int16_t CopyMode = 0;
    int16_t LitRow = 0;
    // The entry field that last lost the focus; a drag gives it back.
    HWND ReturnFocus = 0;

    void GetWindowClass(WNDCLASS& wc) override;
    void SetupWindow() override;
    void Paint(HDC dc, PAINTSTRUCT& ps) override;

    // The line under a row lit red, and given back its plain colours.
    virtual void Highlight(int row);
    virtual void Lowlight(int row);
    // Normalises a side field to "E" or "W"; -1 for East, +1 for West.
    virtual int EWFormat(TNavEdit* side);
    virtual void CalcM();
    virtual void CalcT();
    virtual void CalcC();
    virtual void CalcMc();

    void WMCommand(TMessage& msg) override;
    void WMDestroy(TMessage& msg) override;
    void WMMouseMove(TMessage& msg);
    void WMLButtonUp(TMessage& msg);

    // Row r's recalculation once a pasted number stands in its field.
    void RecalcAfterPaste(int row);

    DECLARE_RESPONSE_TABLE();

  private:
    void EnterKey();
    void OpenAbout();
    void StartDrag(bool copy);
    void FieldLeft(int id);
    // The heading or magnitude field of row 1..5, or null.
    TCourseEdit* RowField(int row) const;
};
