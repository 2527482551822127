/*
 * Runs a program on the framework. Run calls InitApplication only when there is no previous
 * instance, then InitInstance, which has InitMainWindow set MainWindow, creates it through
 * MakeWindow and shows it, then the message loop until WM_QUIT. Status holds a start-up failure
 * code, reported through Error unless a box was already shown, and after the loop it holds the
 * quit code. The static current pointer lets window objects reach the application being run.
 */
#include "framework/application.h"

#include "framework/windows_object.h"

TApplication::TApplication(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
                           const char* cmdLine, int cmdShow)
    : TModule(name, instance, cmdLine), hPrevInstance(prevInstance), nCmdShow(cmdShow),
      previous(current) {
    current = this;
}

TApplication::~TApplication() {
    delete MainWindow; // clears MainWindow itself
    MainWindow = nullptr;
    // Puts back the application that was current when this one was constructed, but only if this
    // one is still current, so a newer application is not displaced.
    if (current == this) current = previous;
}

int TApplication::Run() {
    ErrorShown = false;
    if (!hPrevInstance && Status == 0) InitApplication();
    if (Status == 0) InitInstance();
    if (Status == 0)
        MessageLoop();
    else if (!ErrorShown) // one box per failure: MakeWindow may have shown it
        Error(Status);
    return Status;
}

void TApplication::InitInstance() {
    InitMainWindow();
    MainWindow = MakeWindow(MainWindow);
    if (!MainWindow)
        Status = EM_INVALIDMAINWINDOW;
    else
        MainWindow->Show(nCmdShow);
}

int TApplication::CreationError(const TWindowsObject* object) const {
    return object && object == MainWindow ? EM_INVALIDMAINWINDOW : TModule::CreationError(object);
}

bool TApplication::CanClose() {
    return !MainWindow || MainWindow->CanClose();
}

bool TApplication::ProcessAppMsg(MSG& msg) {
    if (!KBHandlerWnd) return false;
    if (!IsWindow(KBHandlerWnd)) {
        KBHandlerWnd = 0;
        return false;
    }
    return IsDialogMessage(KBHandlerWnd, &msg) != FALSE;
}

void TApplication::MessageLoop() {
    MSG msg;
    running = true;
    for (;;) {
        // Peeking without removing tells whether the queue is empty, so IdleAction runs once
        // before each GetMessage wait.
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) IdleAction();
        if (!GetMessage(&msg, 0, 0, 0)) break;
        if (!ProcessAppMsg(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    running = false;
    // The quit code travels in a 16-bit parameter; negative codes come back signed.
    Status = static_cast<int16_t>(msg.wParam);
}
