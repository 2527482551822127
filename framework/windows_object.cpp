/*
 * Binds window objects to their screen windows and routes every message to them. Create registers
 * the class, sets beingCreated and calls PerformCreate; WndProc attaches the first unbound window
 * it meets to that object, or Create attaches and subclasses a system control afterwards.
 * SetupWindow then creates the children, from WM_CREATE or from Create, and one failed child fails
 * the window. Messages go from WndProc through Dispatch to the response tables, unbound ones to
 * DefaultProc or DefWindowProc.
 */
#include "framework/windows_object.h"

#include "framework/application.h"
#include "framework/module.h"
#include "platform.h"

#include <algorithm>

namespace {
// The object whose window CreateWindow is making: the framework's procedure
// binds it to the first message of a window that has no object yet, so that
// WM_NCCREATE and WM_CREATE already reach the object's responses.
TWindowsObject* beingCreated = nullptr;
} // namespace

const TResponseTable TWindowsObject::Responses{
    nullptr,
    {
        OnMessage(WM_CREATE, &TWindowsObject::WMCreate),
        OnMessage(WM_COMMAND, &TWindowsObject::WMCommand),
        OnMessage(WM_ACTIVATE, &TWindowsObject::WMActivate),
        OnMessage(WM_CLOSE, &TWindowsObject::WMClose),
        OnMessage(WM_DESTROY, &TWindowsObject::WMDestroy),
        OnMessage(WM_NCDESTROY, &TWindowsObject::WMNCDestroy),
    }};

TWindowsObject::TWindowsObject(TWindowsObject* parent, TModule* module)
    : Parent(parent), Module(module) {
    // Being listed here makes the parent's SetupWindow create this child and the parent's
    // destructor delete it.
    if (Parent) Parent->Children.push_back(this);
}

TWindowsObject::~TWindowsObject() {
    // The derived parts are gone: no response may run on this object again.
    HWND hwnd = HWindow;
    // Detaching first means messages sent during the DestroyWindow below find no object, and a
    // subclassed control gets its own procedure back.
    Detach();
    while (!Children.empty()) delete Children.front();
    if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
    if (Parent) {
        auto& siblings = Parent->Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    if (TApplication* app = TApplication::Current()) {
        if (app->MainWindow == this) {
            // Deleted while the loop runs: its window went without a
            // WM_DESTROY response, so end the loop here as that would have.
            if (hwnd && app->IsRunning()) PostQuitMessage(app->Status);
            app->MainWindow = nullptr;
        }
        if (hwnd && app->KBHandlerWnd == hwnd) app->KBHandlerWnd = 0;
    }
}

TWindowsObject* TWindowsObject::ChildWithId(int id) const {
    for (TWindowsObject* child : Children)
        if (child->GetId() == id) return child;
    return nullptr;
}

TApplication* TWindowsObject::GetApplication() const {
    return TApplication::Current();
}

TModule* TWindowsObject::GetModule() const {
    if (Module) return Module;
    // A module given at construction wins, then the parent's, then the application being run.
    if (Parent) return Parent->GetModule();
    return GetApplication();
}

HINSTANCE TWindowsObject::GetInstance() const {
    TModule* module = GetModule();
    return module ? module->hInstance : platform::ProgramInstance();
}

bool TWindowsObject::Register() {
    const char* name = GetClassName();
    if (!name || !*name) return false;
    WNDCLASS known;
    // A class the instance already knows, or a system class such as BUTTON or EDIT, is not
    // registered again, and GetWindowClass is not called.
    if (GetClassInfo(GetInstance(), name, &known) || GetClassInfo(0, name, &known)) return true;
    WNDCLASS wc;
    GetWindowClass(wc);
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

bool TWindowsObject::Create() {
    if (HWindow) return true;
    if (!Register()) return false;
    SetupDone = false;
    SetupFailed = false;
    // Saving and restoring the outer object lets a window be created while another creation is in
    // progress, as for children made during WM_CREATE.
    TWindowsObject* outer = beingCreated;
    beingCreated = this;
    HWND hwnd = PerformCreate();
    beingCreated = outer;
    if (!hwnd) {
        HWindow = 0;
        return false;
    }
    // A system control's own procedure has seen its creation; take it over now.
    if (!HWindow) Attach(hwnd);
    // SetupDone is already true when WMCreate ran SetupWindow; a system control's WM_CREATE never
    // reaches the object, so its setup runs here.
    if (!SetupDone) {
        SetupDone = true;
        SetupWindow();
    }
    // Destroy's WM_NCDESTROY clears HWindow but the object stays, so MakeWindow can delete it.
    if (SetupFailed || !HWindow) {
        if (HWindow) Destroy();
        return false;
    }
    return true;
}

void TWindowsObject::Attach(HWND hwnd) {
    HWindow = hwnd;
    SetWindowPtr(hwnd, this);
    WNDPROC current = GetWindowProc(hwnd);
    // A window whose procedure is already WndProc, because its class is the framework's, gets no
    // default procedure; any other is subclassed and its old procedure kept for DefWndProc.
    DefaultProc = current == &TWindowsObject::WndProc
                      ? nullptr
                      : SubclassWindow(hwnd, &TWindowsObject::WndProc);
}

void TWindowsObject::Detach() {
    if (!HWindow || !IsWindow(HWindow)) return;
    if (GetWindowPtr(HWindow) == this) SetWindowPtr(HWindow, nullptr);
    if (DefaultProc) SubclassWindow(HWindow, DefaultProc);
}

void TWindowsObject::SetupWindow() {
    // Iterates over a copy so the loop is not affected if Children changes while a child is
    // created.
    for (TWindowsObject* child : std::vector<TWindowsObject*>(Children)) {
        if (child->HWindow) continue;
        if (!child->Create()) {
            SetupFailed = true;
            return;
        }
    }
}

void TWindowsObject::Destroy() {
    if (HWindow && IsWindow(HWindow)) DestroyWindow(HWindow);
}

bool TWindowsObject::CanClose() {
    for (TWindowsObject* child : Children)
        if (child->HWindow && !child->CanClose()) return false;
    return true;
}

void TWindowsObject::CloseWindow() {
    TApplication* app = GetApplication();
    bool ok = app && app->MainWindow == this ? app->CanClose() : CanClose();
    if (!ok) return;
    // Destroy runs WM_DESTROY and WM_NCDESTROY while the object still exists; only then is it
    // deleted.
    Destroy();
    delete this;
}

void TWindowsObject::Show(int cmdShow) {
    if (HWindow) ShowWindow(HWindow, cmdShow);
}

void TWindowsObject::DefWndProc(TMessage& msg) {
    WNDPROC proc = DefaultProc ? DefaultProc : &DefWindowProc;
    msg.Result = CallWindowProc(proc, msg.Receiver, msg.Message, msg.WParam, msg.LParam);
}

void TWindowsObject::Dispatch(TMessage& msg) {
    if (TResponse response = GetResponseTable().Find(TResponseKind::Message, msg.Message))
        (this->*response)(msg);
    else
        DefWndProc(msg);
}

LRESULT TWindowsObject::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* object = static_cast<TWindowsObject*>(GetWindowPtr(hwnd));
    // An unbound window seen while a creation is in progress is the one being created; the HWindow
    // check stops a second window from taking the same object.
    if (!object && beingCreated && !beingCreated->HWindow) {
        object = beingCreated;
        object->Attach(hwnd);
    }
    if (!object) return DefWindowProc(hwnd, message, wParam, lParam);
    TMessage msg(hwnd, message, wParam, lParam);
    // The object may be deleted by its response (CloseWindow): only msg is
    // read after this.
    object->Dispatch(msg);
    return msg.Result;
}

void TWindowsObject::WMCreate(TMessage& msg) {
    DefWndProc(msg);
    if (msg.Result == -1 || SetupDone) return;
    // Children are made while the parent is created, before it is shown and
    // activated, so that the first activation finds them.
    SetupDone = true;
    SetupWindow();
    // A result of -1 from WM_CREATE makes CreateWindow fail, so Create sees a null handle.
    if (SetupFailed) msg.Result = -1;
}

void TWindowsObject::WMCommand(TMessage& msg) {
    // WParam holds the identifier, so a command carrying 50 runs the response bound with
    // OnChild(50, ...).
    if (TResponse response = GetResponseTable().Find(TResponseKind::Child, msg.WParam))
        (this->*response)(msg);
    else
        DefWndProc(msg);
}

void TWindowsObject::WMActivate(TMessage& msg) {
    if (KBHandler) {
        TApplication* app = GetApplication();
        if (msg.WParam != WA_INACTIVE) {
            if (app) app->KBHandlerWnd = HWindow;
            if (msg.LP.Hi == 0) { // not minimised
                RestoreFocus();
                // With the focus already inside the window the default handling is skipped, since
                // on activation it would move the focus to the window itself.
                if (GetFocus() && IsDescendant(GetFocus())) return;
            }
        } else {
            HWND focus = GetFocus();
            if (focus && IsDescendant(focus)) FocusChild = focus;
            // Cleared only while it still names this window, so a window activated in the meantime
            // keeps its claim.
            if (app && app->KBHandlerWnd == HWindow) app->KBHandlerWnd = 0;
        }
    }
    DefWndProc(msg);
}

void TWindowsObject::RestoreFocus() {
    HWND target = FocusChild;
    // A remembered child that is gone, no longer inside, hidden or disabled gives way to the first
    // visible, enabled tab stop.
    if (!target || !IsWindow(target) || !IsDescendant(target) || !IsWindowVisible(target) ||
        !IsWindowEnabled(target))
        target = FirstTabStop();
    if (target) SetFocus(target);
}

HWND TWindowsObject::FirstTabStop() const {
    for (TWindowsObject* child : Children) {
        HWND h = child->HWindow;
        if (!h || !IsWindow(h)) continue;
        DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
        if ((style & WS_CHILD) && (style & WS_TABSTOP) && IsWindowVisible(h) && IsWindowEnabled(h))
            return h;
    }
    return 0;
}

bool TWindowsObject::IsDescendant(HWND hwnd) const {
    // Only through child windows: an owned top-level window is not inside us.
    for (int depth = 0; hwnd && depth < 64; ++depth) {
        if (!(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD)) return false;
        hwnd = GetParent(hwnd);
        if (hwnd == HWindow) return true;
    }
    return false;
}

void TWindowsObject::WMClose(TMessage& msg) {
    msg.Result = 0;
    CloseWindow();
}

void TWindowsObject::WMDestroy(TMessage& msg) {
    TApplication* app = GetApplication();
    if (app && app->MainWindow == this) PostQuitMessage(app->Status);
    DefWndProc(msg);
}

void TWindowsObject::WMNCDestroy(TMessage& msg) {
    DefWndProc(msg);
    // After WM_NCDESTROY the handle is dead, so every handle-based field is cleared and Create may
    // make a new window later.
    if (TApplication* app = GetApplication(); app && app->KBHandlerWnd == HWindow)
        app->KBHandlerWnd = 0;
    HWindow = 0;
    FocusChild = 0;
    DefaultProc = nullptr;
}
