// The program's entry on the started platform: runs the calculator until
// its window closes and returns the application's status (0 after a normal
// close). The command line is not read.
#pragma once

#include "win16.h"

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine, int cmdShow);
