#include "platform/kernel/handles.h"

#include <array>

namespace platform {
namespace {

struct Slot {
    Kind kind = Kind::Free;
    void* object = nullptr;
};

struct Table {
    std::array<Slot, 0x10000> slots{};
    // Allocation goes round the table before it reuses a freed value, so a
    // stale handle does not quickly come to mean a new object.
    uint32_t next = FirstHandle;
    std::array<int, 16> counts{};
};

Table& T() {
    static Table* table = new Table;
    return *table;
}

} // namespace

HANDLE AllocHandle(Kind kind, void* object) {
    Table& t = T();
    for (uint32_t tries = 0; tries < 0x10000; ++tries) {
        uint32_t h = t.next;
        t.next = (t.next + 1 > 0xFFFF) ? FirstHandle : t.next + 1;
        if (h < FirstHandle || t.slots[h].kind != Kind::Free) continue;
        t.slots[h] = {kind, object};
        ++t.counts[static_cast<int>(kind)];
        return static_cast<HANDLE>(h);
    }
    return 0; // the table is full
}

void FreeHandle(HANDLE h) {
    Slot& s = T().slots[h];
    if (h < FirstHandle || s.kind == Kind::Free) return;
    --T().counts[static_cast<int>(s.kind)];
    s = {};
}

Kind KindOf(HANDLE h) {
    return h < FirstHandle ? Kind::Free : T().slots[h].kind;
}

void* HandleObject(HANDLE h, Kind kind) {
    if (h < FirstHandle) return nullptr;
    const Slot& s = T().slots[h];
    return s.kind == kind ? s.object : nullptr;
}

int CountHandles(Kind kind) {
    return T().counts[static_cast<int>(kind)];
}

void ResetHandles() {
    Table& t = T();
    t.slots.fill({});
    t.counts.fill(0);
    t.next = FirstHandle;
}

} // namespace platform
