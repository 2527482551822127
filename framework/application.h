// The application: start-up, the main window and the message loop.
#pragma once

#include "framework/module.h"

class TWindowsObject;

class TApplication : public TModule {
  public:
    TApplication(const char* name, HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine,
                 int cmdShow);
    // Deletes a main window object that still exists.
    ~TApplication() override;

    HINSTANCE hPrevInstance = 0;
    int nCmdShow = 0;
    TWindowsObject* MainWindow = nullptr;
    int Status = 0;

    // InitApplication for the first instance, then InitInstance while the
    // status is 0, then the message loop; returns the status.
    virtual int Run();
    virtual void InitApplication() {}
    // InitMainWindow, MakeWindow on the main window, then shows it.
    virtual void InitInstance();
    virtual void InitMainWindow() {}
    // Called each time the queue runs empty.
    virtual void IdleAction() {}
    virtual bool CanClose();

    // The application being run; window objects reach it through this.
    static TApplication* Current() { return current; }

    bool IsRunning() const { return running; }

    // The active window that enabled keyboard handling, or 0.
    HWND KBHandlerWnd = 0;

  protected:
    // The main window that cannot be made is the application's own failure.
    int CreationError(const TWindowsObject* object) const override;
    virtual void MessageLoop();
    // Gives a message to the keyboard handling of the active window; true
    // when it was taken there.
    virtual bool ProcessAppMsg(MSG& msg);

  private:
    static inline TApplication* current = nullptr;
    TApplication* previous = nullptr;
    bool running = false;
};
