// The base of every window object: the link between an object and its window
// on the screen, the parent and child list, creation, closing and the one
// dispatch path from the window procedure to the response tables.
//
// Objects live on the heap: closing a window deletes its object, a parent
// deletes its children, and the application deletes its main window.
#pragma once

#include "framework/responses.h"
#include "framework/tmessage.h"

#include <string>
#include <vector>

class TApplication;
class TModule;

class TWindowsObject {
  public:
    TWindowsObject(TWindowsObject* parent, TModule* module = nullptr);
    virtual ~TWindowsObject();
    TWindowsObject(const TWindowsObject&) = delete;
    TWindowsObject& operator=(const TWindowsObject&) = delete;

    HWND HWindow = 0;
    std::string Title;
    TWindowsObject* Parent = nullptr;

    // Children in creation order; owned top-level windows (an About window
    // whose parent is the main window) are listed here too.
    const std::vector<TWindowsObject*>& ChildList() const { return Children; }
    TWindowsObject* ChildWithId(int id) const;
    virtual int GetId() const { return 0; }

    TApplication* GetApplication() const;
    TModule* GetModule() const;
    HINSTANCE GetInstance() const;

    // Dialog-style keyboard handling for this window: Tab, Enter and Escape
    // through IsDialogMessage while it is active, and the focus restored to
    // the child that had it whenever it is activated again.
    void EnableKBHandler() { KBHandler = true; }
    bool IsKBHandlerEnabled() const { return KBHandler; }

    // Creates the window on the screen, then its children in order inside
    // SetupWindow. False when any of it fails; nothing is left on the screen.
    virtual bool Create();
    virtual void SetupWindow();
    // Destroys the window, keeping the object.
    virtual void Destroy();
    virtual bool CanClose();
    // Asks CanClose (the application's for the main window), then destroys
    // the window and deletes this object. Nothing may touch the object after.
    virtual void CloseWindow();
    virtual void Show(int cmdShow);

    virtual const char* GetClassName() = 0;
    virtual void GetWindowClass(WNDCLASS& wc) = 0;
    // Registers the window class on first use; system classes are left alone.
    bool Register();

    // The handling a message gets when no response is bound: DefWindowProc,
    // or the original procedure of a system control.
    virtual void DefWndProc(TMessage& msg);
    // Finds the response bound to msg.Message, or the default handling.
    void Dispatch(TMessage& msg);

    static const TResponseTable Responses;
    virtual const TResponseTable& GetResponseTable() const { return Responses; }

    // Default responses.
    virtual void WMCreate(TMessage& msg);
    // Routes a command whose identifier has a child-identifier response to
    // that response, whether a control handle comes with it or not (a picture
    // button sends its identifier alone); the rest get the default handling.
    virtual void WMCommand(TMessage& msg);
    virtual void WMActivate(TMessage& msg);
    virtual void WMClose(TMessage& msg);
    // For the main window, posts the quit message with the application's status.
    virtual void WMDestroy(TMessage& msg);
    virtual void WMNCDestroy(TMessage& msg);

    // The one window procedure of every framework object.
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  protected:
    // Makes the window; called by Create with the object ready to be bound.
    virtual HWND PerformCreate() = 0;
    // The procedure the window had before the framework took it over; null
    // when the window's class is the framework's own.
    WNDPROC DefaultProc = nullptr;
    // The child that had the focus when this window was last deactivated.
    HWND FocusChild = 0;

  private:
    void Attach(HWND hwnd);
    void Detach();
    void RestoreFocus();
    HWND FirstTabStop() const;
    bool IsDescendant(HWND hwnd) const;

    TModule* Module = nullptr;
    std::vector<TWindowsObject*> Children;
    bool KBHandler = false;
    bool SetupDone = false;
    bool SetupFailed = false;
};

// Error codes of the application and of window creation.
constexpr int EM_INVALIDCHILD = -1;
constexpr int EM_INVALIDCLIENT = -2;
constexpr int EM_INVALIDMAINWINDOW = -3;
constexpr int EM_INVALIDMODULE = -4;
constexpr int EM_INVALIDWINDOW = -5;
constexpr int EM_OUTOFMEMORY = -6;
