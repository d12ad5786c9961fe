/*
 * Holds the shared plumbing of the distribution dialogs: it keeps a borrowed level, prints its
 * numbers and names into fields, and turns typed text back into numbers.
 */
#include "app/editing/ProbDlgBase.h"

#include "app/views/PropertyFields.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/level.h"
#include "model/core/namedclass.h"

namespace {

constexpr int kProbDlgBaseTextLimit = 256; // 255 characters and the terminator

std::u16string NameOf(namedclass* object) {
    return object ? std::u16string(object->name()) : std::u16string();
}

} // namespace

ProbDlgBase::ProbDlgBase(int templateId, CWnd* parentWnd, level* lev)
    : QZDlg(templateId, parentWnd), kind(lev ? lev->kind : 0), edited(lev) {}

void ProbDlgBase::ShowNames(int alternativeField, int measureField) {
    // The level must not be null here, though its alternative or owner may be: NameOf gives an
    // empty text for a missing object.
    SetDlgItemText(alternativeField, NameOf(edited->alt));
    SetDlgItemText(measureField, NameOf(edited->owner));
}

void ProbDlgBase::ShowNumber(int edit, double value) {
    SetDlgItemText(edit, base::format(u"%g", value));
}

double ProbDlgBase::ReadNumber(int edit, double old) const {
    return editing::ReadNumberOrKeep(*this, edit, kProbDlgBaseTextLimit - 1, old);
}
