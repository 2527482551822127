// Response tables: each class binds message numbers, or the identifiers of
// its children for their notifications, to member functions taking a
// TMessage&. Lookup starts at the object's own class and walks to the bases,
// so a derived binding replaces the base's; a response that wants the base's
// handling calls it itself.
//
// In the class:   DECLARE_RESPONSE_TABLE();
// In its source:  const TResponseTable TMyWindow::Responses{&TWindow::Responses, {
//                     OnMessage(WM_COMMAND, &TMyWindow::WMCommand),
//                     OnChild(50, &TMyWindow::Ok),
//                 }};
#pragma once

#include "framework/tmessage.h"

#include <cstdint>
#include <type_traits>
#include <vector>

class TWindowsObject;

using TResponse = void (TWindowsObject::*)(TMessage&);

enum class TResponseKind : uint8_t { Message, Child };

struct TResponseEntry {
    TResponseKind Kind;
    UINT Number;
    TResponse Function;
};

struct TResponseTable {
    const TResponseTable* Base = nullptr;
    std::vector<TResponseEntry> Entries;

    // The nearest binding for kind and number, searching the bases in turn;
    // null when no class binds it.
    TResponse Find(TResponseKind kind, UINT number) const {
        for (const TResponseTable* t = this; t; t = t->Base)
            for (const TResponseEntry& e : t->Entries)
                if (e.Kind == kind && e.Number == number) return e.Function;
        return nullptr;
    }
};

// A member of a class derived (singly, non-virtually) from TWindowsObject
// converts to a base-member pointer and is called on the object it belongs to.
template <class T> TResponseEntry OnMessage(UINT message, void (T::*response)(TMessage&)) {
    static_assert(std::is_base_of_v<TWindowsObject, T>);
    return {TResponseKind::Message, message, static_cast<TResponse>(response)};
}

template <class T> TResponseEntry OnChild(int childId, void (T::*response)(TMessage&)) {
    static_assert(std::is_base_of_v<TWindowsObject, T>);
    return {TResponseKind::Child, static_cast<UINT>(childId), static_cast<TResponse>(response)};
}

#define DECLARE_RESPONSE_TABLE()                                                                   \
  public:                                                                                          \
    static const TResponseTable Responses;                                                         \
    const TResponseTable& GetResponseTable() const override {                                      \
        return Responses;                                                                          \
    }
