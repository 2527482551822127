// Every command of the window's children: Enter moves on through the entry
// fields, the picture button opens an About window, COPY and PASTE start a
// drag, and a field that loses the focus runs its recalculation.
#include "calc/course_edit.h"
#include "calc/nav_edit.h"
#include "calc/nav_window.h"
#include "chrome/bitmap_window.h"
#include "framework/application.h"

void TNavWindow::WMCommand(TMessage& msg) {
    int id = msg.WParam;
    if (id == IDOK && msg.LParam == 0) {
        EnterKey();
    } else if (id == IdAbout) {
        OpenAbout();
    } else if (id == IdCopy || id == IdPaste) {
        StartDrag(id == IdCopy);
    } else if (id >= IdTrue && id <= IdComp) {
        // Text changes, the recalculation's own included, are not acted on.
        if (msg.LP.Hi == EN_KILLFOCUS) FieldLeft(id);
    } else {
        TWindow::WMCommand(msg);
    }
}

// Enter moves on through the seven fields, buttons skipped, and selects the
// next field's digits or letter for overtyping.
void TNavWindow::EnterKey() {
    struct Step {
        TEdit* from;
        TEdit* to;
        int end;
    };
    const Step cycle[] = {
        {TrueEdit, VarEdit, 3},  {VarEdit, VarSide, 1}, {VarSide, MagEdit, 3},
        {MagEdit, DevEdit, 3},   {DevEdit, DevSide, 1}, {DevSide, CompEdit, 3},
        {CompEdit, TrueEdit, 3},
    };
    HWND focus = GetFocus();
    if (!focus) return;
    for (const Step& s : cycle) {
        if (s.from->HWindow != focus) continue;
        SetFocus(s.to->HWindow);
        s.to->SetSelection(0, s.end);
        return;
    }
}

// Every press opens one more; the window is owned by this one and closes
// with it.
void TNavWindow::OpenAbout() {
    TModule* module = GetApplication();
    if (!module) module = GetModule();
    if (module) module->MakeWindow(new TBitmapWindow(this, "About ORVEK...", "ABOUT", 140, 80));
}
