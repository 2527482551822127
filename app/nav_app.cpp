#include "app/nav_app.h"

#include "calc/nav_window.h"

TNavApp::TNavApp(const char* name, HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine,
                 int cmdShow)
    : TApplication(name, instance, prevInstance, cmdLine, cmdShow) {}

TNavApp::~TNavApp() = default;

void TNavApp::InitInstance() {
    TApplication::InitInstance();
}

// The window's title is the application's name.
void TNavApp::InitMainWindow() {
    MainWindow = new TNavWindow(nullptr, Name.c_str(), nullptr);
}

void TNavApp::IdleAction() {}
