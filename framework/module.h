// A module: the instance the program runs as, its name, and the creation of
// window objects on the screen.
#pragma once

#include "win16.h"

#include <string>

class TWindowsObject;

class TModule {
  public:
    TModule(const char* name, HINSTANCE instance, const char* cmdLine = nullptr);
    virtual ~TModule() = default;
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    HINSTANCE hInstance = 0;
    std::string Name;
    std::string CmdLine;

    // Creates the object's window on the screen and returns the object. On
    // failure shows the error box, deletes the object and returns null.
    TWindowsObject* MakeWindow(TWindowsObject* object);

    // The framework's error box: a stop box captioned with the module's name.
    virtual void Error(int errorCode);

  protected:
    // The error code a window that cannot be made is reported with.
    virtual int CreationError(const TWindowsObject* object) const;
    bool ErrorShown = false;
};
