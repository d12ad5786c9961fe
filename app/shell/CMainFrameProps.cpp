// Opening an object's property dialog, and choosing a member to represent a goal.
#include "app/shell/CMainFrame.h"

#include <memory>

#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/typedarrs.h"

namespace {

// The preference-set kinds share the preference set's dialog.
std::uint16_t PropertyClass(std::uint16_t classId) {
    return classId == cid::namedgroup || classId == cid::anongroup ? cid::tradeset : classId;
}

// An empty name means the class has no property dialog, and EditObjectProperties then returns
// IDCANCEL without a message. A class that has a name but no registered runner is reported to the
// user as not available.
std::u16string PropertyDialogName(std::uint16_t classId) {
    switch (classId) {
    case cid::measure:
        return u"Measure Properties";
    case cid::goal:
        return u"Goal Properties";
    case cid::alter:
        return u"alternative properties";
    case cid::tradeset:
        return u"Preference Set Properties";
    case cid::category:
        return u"category properties";
    case cid::Scenario:
        return u"Scenario Properties";
    }
    return {};
}

} // namespace

int CMainFrame::EditObjectProperties(namedclass* object, bool editable) {
    if (!object) return IDCANCEL;
    std::uint16_t classId = PropertyClass(object->isA());
    std::u16string name = PropertyDialogName(classId);
    if (name.empty()) return IDCANCEL;
    const PropertyRunner* runner = FindPropertyDialog(classId);
    if (!runner) {
        TellNotAvailable(base::format(u"%s dialog", name));
        return IDCANCEL;
    }
    // Each pass overwrites the result, so the caller gets only the last dialog's code: an accepted
    // first alternative followed by a cancelled second one returns the second one's code.
    PropertyResult result;
    // The alternative dialog's "Add Another Alternative" names the next one to show.
    for (namedclass* shown = object; shown; shown = result.next)
        result = (*runner)(shown, editable);
    return result.code;
}

// A measure stands for itself, and a null object or one of another class gives preselected back.
// For a goal the user picks, and null means that the pick was cancelled.
member* CMainFrame::ChooseRepresentative(namedclass* object, member* preselected) {
    if (!object) return preselected;
    if (object->isA() == cid::measure) return static_cast<member*>(object);
    if (object->isA() != cid::goal) return preselected;
    auto* g = static_cast<goal*>(object);
    std::unique_ptr<memberarr> candidates(makememberarr());
    // The goal goes in first, so the list is never empty and a count of one means that no other
    // member qualified. Returning early then also keeps PickObjectByName from setting assessstate
    // to 1, as it does for a one-item list.
    candidates->Add(g);
    for (int i = 0; i < analysis->nummembers(); ++i) {
        member* m = analysis->mem(i);
        if (m != g && g->isunder(m, true, nullptr)) candidates->Add(m);
    }
    if (candidates->GetItemsInContainer() == 1) return g;
    std::u16string prompt = base::format(u"Select representative for %s", g->name());
    int chosen = PickObjectByName(candidates.get(), true, prompt.c_str(), preselected);
    return chosen < 0 ? nullptr : candidates->mem(chosen);
}
