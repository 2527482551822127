// The application object: the calculator window as its main window, and no
// work while idle.
#pragma once

#include "framework/application.h"

class TNavApp : public TApplication {
  public:
    TNavApp(const char* name, HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine,
            int cmdShow);
    ~TNavApp() override;

    void InitInstance() override;
    void InitMainWindow() override;
    void IdleAction() override;
};
