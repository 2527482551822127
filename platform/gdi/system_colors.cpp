// The classic default colour scheme.
#include "win16.h"

COLORREF GetSysColor(int index) {
    static constexpr COLORREF Scheme[] = {
        RGB(192, 192, 192), // scrollbar
        RGB(192, 192, 192), // background
        RGB(0, 0, 128),     // active caption
        RGB(255, 255, 255), // inactive caption
        RGB(255, 255, 255), // menu
        RGB(255, 255, 255), // window
        RGB(0, 0, 0),       // window frame
        RGB(0, 0, 0),       // menu text
        RGB(0, 0, 0),       // window text
        RGB(255, 255, 255), // caption text
        RGB(192, 192, 192), // active border
        RGB(192, 192, 192), // inactive border
        RGB(255, 255, 232), // app workspace
        RGB(0, 0, 128),     // highlight
        RGB(255, 255, 255), // highlight text
        RGB(192, 192, 192), // button face
        RGB(128, 128, 128), // button shadow
        RGB(128, 128, 128), // grey text
        RGB(0, 0, 0),       // button text
        RGB(0, 0, 0),       // inactive caption text
        RGB(255, 255, 255), // button highlight
    };
    if (index < 0 || index >= static_cast<int>(sizeof Scheme / sizeof Scheme[0])) return 0;
    return Scheme[index];
}
