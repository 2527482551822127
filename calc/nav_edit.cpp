#include "calc/nav_edit.h"

TNavEdit::TNavEdit(TWindowsObject* parent, int id, const char* text, int x, int y, int w, int h,
                   unsigned textLen, bool multiline)
    : TEdit(parent, id, text, x, y, w, h, textLen, multiline, nullptr) {}

TNavEdit::~TNavEdit() = default;
