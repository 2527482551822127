// One table of 16-bit handles for every kind of object, so that a handle of
// one kind never equals a live handle of another (a clipboard reader tells a
// memory handle from a window handle by value).
#pragma once

#include "win16.h"

#include <cstdint>

namespace platform {

enum class Kind : uint8_t {
    Free,
    Window,
    DC,
    Pen,
    Brush,
    Bitmap,
    Font,
    Icon,
    Cursor,
    Global,
    Instance
};

// Values below FirstHandle are never handed out: they stay free for system
// colour brushes (index + 1) and small resource ids.
constexpr HANDLE FirstHandle = 0x0100;

HANDLE AllocHandle(Kind kind, void* object);
void FreeHandle(HANDLE h);
Kind KindOf(HANDLE h);
// The object behind h when it is of the given kind, else null.
void* HandleObject(HANDLE h, Kind kind);
template <class T> T* HandleAs(HANDLE h, Kind kind) {
    return static_cast<T*>(HandleObject(h, kind));
}
int CountHandles(Kind kind);
void ResetHandles();

} // namespace platform
