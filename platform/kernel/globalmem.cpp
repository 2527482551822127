// Global memory blocks: movable memory behind a 16-bit handle, used for
// clipboard data. Blocks are zeroed, and a request larger than any clipboard
// text could need is refused rather than attempted.
#include "platform/kernel/handles.h"
#include "platform.h"

#include <new>
#include <unordered_set>
#include <vector>

namespace platform {
namespace {

constexpr DWORD MaxBlock = 64u << 20;

struct Block {
    std::vector<uint8_t> bytes;
    int locks = 0;
};

int g_failures = 0;

std::unordered_set<HGLOBAL>& Live() {
    static std::unordered_set<HGLOBAL> live;
    return live;
}

} // namespace

void ResetGlobalMemory() {
    for (HGLOBAL h : Live()) {
        delete HandleAs<Block>(h, Kind::Global);
        FreeHandle(h);
    }
    Live().clear();
    g_failures = 0;
}

void FailGlobalAllocs(int count) {
    g_failures = count;
}

} // namespace platform

using namespace platform;

HGLOBAL GlobalAlloc(UINT, DWORD size) {
    if (g_failures > 0) {
        --g_failures;
        return 0;
    }
    if (size > MaxBlock) return 0;
    auto* b = new (std::nothrow) Block;
    if (!b) return 0;
    try {
        b->bytes.assign(size, 0);
    } catch (const std::bad_alloc&) {
        delete b;
        return 0;
    }
    HGLOBAL h = AllocHandle(Kind::Global, b);
    if (!h) {
        delete b;
        return 0;
    }
    Live().insert(h);
    return h;
}

void* GlobalLock(HGLOBAL mem) {
    Block* b = HandleAs<Block>(mem, Kind::Global);
    if (!b) return nullptr;
    ++b->locks;
    // A zero-length block still locks to a valid address.
    static uint8_t empty = 0;
    return b->bytes.empty() ? &empty : b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL mem) {
    Block* b = HandleAs<Block>(mem, Kind::Global);
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    return b->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    Block* b = HandleAs<Block>(mem, Kind::Global);
    if (!b) return mem;
    delete b;
    FreeHandle(mem);
    Live().erase(mem);
    return 0;
}

DWORD GlobalSize(HGLOBAL mem) {
    Block* b = HandleAs<Block>(mem, Kind::Global);
    return b ? static_cast<DWORD>(b->bytes.size()) : 0;
}
