#include "platform/kernel/handles.h"

#include <array>
#include <memory>

namespace platform {
namespace {

struct Slot {
    Kind kind = Kind::Free;
    void* object = nullptr;
};

// The 16-bit space in pages of 256 slots, made when a handle first lands in
// one and let go when its last handle is freed: a flat table would keep a
// mebibyte resident once allocation had gone round it.
struct Page {
    std::array<Slot, 256> slots{};
    int live = 0;
};

struct Table {
    std::array<std::unique_ptr<Page>, 256> pages;
    // Allocation goes round the table before it reuses a freed value, so a
    // stale handle does not quickly come to mean a new object.
    uint32_t next = FirstHandle;
    std::array<int, 16> counts{};
};

Table& T() {
    static Table* table = new Table;
    return *table;
}

Slot* Find(HANDLE h) {
    if (h < FirstHandle) return nullptr;
    Page* page = T().pages[h >> 8].get();
    return page ? &page->slots[h & 0xFF] : nullptr;
}

} // namespace

HANDLE AllocHandle(Kind kind, void* object) {
    Table& t = T();
    for (uint32_t tries = 0; tries < 0x10000; ++tries) {
        uint32_t h = t.next;
        t.next = (t.next + 1 > 0xFFFF) ? FirstHandle : t.next + 1;
        if (h < FirstHandle) continue;
        auto& page = t.pages[h >> 8];
        if (!page) page = std::make_unique<Page>();
        Slot& s = page->slots[h & 0xFF];
        if (s.kind != Kind::Free) continue;
        s = {kind, object};
        ++page->live;
        ++t.counts[static_cast<int>(kind)];
        return static_cast<HANDLE>(h);
    }
    return 0; // the table is full
}

void FreeHandle(HANDLE h) {
    Slot* s = Find(h);
    if (!s || s->kind == Kind::Free) return;
    Table& t = T();
    --t.counts[static_cast<int>(s->kind)];
    *s = {};
    auto& page = t.pages[h >> 8];
    if (--page->live == 0) page.reset();
}

Kind KindOf(HANDLE h) {
    Slot* s = Find(h);
    return s ? s->kind : Kind::Free;
}

void* HandleObject(HANDLE h, Kind kind) {
    Slot* s = Find(h);
    return s && s->kind == kind ? s->object : nullptr;
}

int CountHandles(Kind kind) {
    return T().counts[static_cast<int>(kind)];
}

void ResetHandles() {
    Table& t = T();
    for (auto& page : t.pages) page.reset();
    t.counts.fill(0);
    t.next = FirstHandle;
}

} // namespace platform
