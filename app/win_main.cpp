#include "app/win_main.h"

#include "app/nav_app.h"

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine, int cmdShow) {
    int status;
    {
        TNavApp app("O.R.V.E.K.", instance, prevInstance, cmdLine, cmdShow);
        app.Run();
        status = app.Status;
    }
    return status;
}
