/*
 * Holds the instance handle, name and command line of a program, and turns window creation
 * failures into a stop box. MakeWindow creates the object's window; on failure it takes a code
 * from the overridable CreationError, shows it through Error and deletes the object. Error sets
 * ErrorShown so the application can avoid a second box.
 */
#include "framework/module.h"

#include "framework/windows_object.h"

#include <cstdio>

TModule::TModule(const char* name, HINSTANCE instance, const char* cmdLine)
    : hInstance(instance), Name(name ? name : ""), CmdLine(cmdLine ? cmdLine : "") {}

TWindowsObject* TModule::MakeWindow(TWindowsObject* object) {
    if (!object) return nullptr;
    if (object->Create()) return object;
    Error(CreationError(object));
    // The object no longer exists after this; callers may use only the null return.
    delete object;
    return nullptr;
}

int TModule::CreationError(const TWindowsObject*) const {
    return EM_INVALIDWINDOW;
}

void TModule::Error(int errorCode) {
    const char* what = "Unknown error";
    switch (errorCode) {
    case EM_INVALIDCHILD:
        what = "A child window could not be created";
        break;
    case EM_INVALIDCLIENT:
        what = "The client window could not be created";
        break;
    case EM_INVALIDMAINWINDOW:
        what = "The main window could not be created";
        break;
    case EM_INVALIDMODULE:
        what = "Invalid module";
        break;
    case EM_INVALIDWINDOW:
        what = "A window could not be created";
        break;
    case EM_OUTOFMEMORY:
        what = "Out of memory";
        break;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%s (error %d).", what, errorCode);
    MessageBox(0, text, Name.c_str(), MB_OK | MB_ICONSTOP);
    ErrorShown = true;
}
