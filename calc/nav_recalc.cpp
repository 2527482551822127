// The chain kept tied: a field left after the user changed it, or a row
// that took a pasted heading, recomputes the rows that depend on it by the
// row's fixed sequence. Variation and Deviation are never computed.
#include "calc/chain.h"
#include "calc/course_edit.h"
#include "calc/heading.h"
#include "calc/nav_edit.h"
#include "calc/nav_window.h"

int TNavWindow::EWFormat(TNavEdit* side) {
    char text[2];
    side->GetText(text, sizeof text);
    int sign = SideSign(text);
    side->SetText(sign < 0 ? East : West);
    return sign;
}

void TNavWindow::CalcM() {
    MagVal = MagneticFromTrue(TrueVal, VarVal, VarSign);
    MagEdit->SetValue(MagVal);
}

void TNavWindow::CalcT() {
    TrueVal = TrueFromMagnetic(MagVal, VarVal, VarSign);
    TrueEdit->SetValue(TrueVal);
}

void TNavWindow::CalcC() {
    CompVal = CompassFromMagnetic(MagVal, DevVal, DevSign);
    CompEdit->SetValue(CompVal);
}

void TNavWindow::CalcMc() {
    MagVal = MagneticFromCompass(CompVal, DevVal, DevSign);
    MagEdit->SetValue(MagVal);
}

// The field that sent EN_KILLFOCUS: only a text the user changed is read.
void TNavWindow::FieldLeft(int id) {
    TEdit* field = nullptr;
    switch (id) {
    case IdTrue:
        field = TrueEdit;
        break;
    case IdVar:
        field = VarEdit;
        break;
    case IdVarSide:
        field = VarSide;
        break;
    case IdMag:
        field = MagEdit;
        break;
    case IdDev:
        field = DevEdit;
        break;
    case IdDevSide:
        field = DevSide;
        break;
    case IdComp:
        field = CompEdit;
        break;
    default:
        return;
    }
    HWND left = field->HWindow;
    if (field->IsModified()) {
        switch (id) {
        case IdTrue:
            TrueVal = static_cast<int16_t>(TrueEdit->GetValue());
            break;
        case IdVar:
            VarVal = static_cast<int16_t>(VarEdit->GetValue());
            break;
        case IdVarSide:
            VarVal = static_cast<int16_t>(VarEdit->GetValue());
            VarSign = static_cast<int16_t>(EWFormat(VarSide));
            break;
        case IdMag:
            MagVal = static_cast<int16_t>(MagEdit->GetValue());
            break;
        case IdDev:
            DevVal = static_cast<int16_t>(DevEdit->GetValue());
            break;
        case IdDevSide:
            DevVal = static_cast<int16_t>(DevEdit->GetValue());
            DevSign = static_cast<int16_t>(EWFormat(DevSide));
            break;
        case IdComp:
            CompVal = static_cast<int16_t>(CompEdit->GetValue());
            break;
        }
        field->ClearModify();
        switch (id) {
        case IdTrue:
        case IdVar:
        case IdVarSide:
            CalcM();
            CalcC();
            break;
        case IdMag:
            CalcT();
            CalcC();
            break;
        case IdDev:
        case IdDevSide:
            CalcC();
            break;
        case IdComp:
            CalcMc();
            CalcT();
            break;
        }
    }
    ReturnFocus = left;
}

void TNavWindow::RecalcAfterPaste(int row) {
    switch (row) {
    case 1:
        TrueVal = TrueEdit->Value;
        CalcM();
        CalcC();
        break;
    case 2:
        VarVal = VarEdit->Value;
        CalcM();
        CalcC();
        break;
    case 3:
        MagVal = MagEdit->Value;
        CalcT();
        CalcC();
        break;
    case 4:
        DevVal = DevEdit->Value;
        CalcC();
        break;
    case 5:
        CompVal = CompEdit->Value;
        CalcMc();
        CalcT();
        break;
    }
}
