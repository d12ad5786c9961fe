/*
 * Gives the description line of a node in the hierarchy windows. NodeDescription picks the branch
 * by class, and the mode, one of the IDC_DESCRIBE ids, picks the text. A null object, another
 * class or an unlisted mode gives an empty string.
 */
#include "app/editing/HierarchyText.h"

#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/hierboxes.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/prefs/tradeset.h"

namespace {

std::u16string Weight(double w, analysis* a) {
    return WeightText(w, false, a);
}

// The member's weight within its parent goal.
double LocalWeight(member* m) {
    goal* parent = m->parent;
    tradeset* current = m->owner->curtrades();
    // When the parent has a function of its own in the current trade set, the member's own weight
    // is used instead of a ratio.
    if (parent && current && parent->muffor(current)) return m->weight();
    const double whole = parent ? parent->overallweight : 0.0;
    // An overall weight of 0.12 under a parent of 0.4 gives 0.3. No parent, or a parent of zero
    // weight, gives 1 and avoids the division.
    return whole == 0.0 ? 1.0 : m->overallweight / whole;
}

std::u16string MemberDescription(member* m, int mode) {
    analysis* a = m->owner;
    switch (mode) {
    case IDC_DESCRIBE_OVERALL_WEIGHT:
        return Weight(m->overallweight, a);
    case IDC_DESCRIBE_LOCAL_WEIGHT:
        return Weight(LocalWeight(m), a);
    case IDC_DESCRIBE_KIND:
        return a->word(m->isA() == cid::goal ? vocab::goal : vocab::measure);
    case IDC_DESCRIBE_UNITS:
        return m->getunits();
    case IDC_DESCRIBE_ID:
        return m->id();
    }
    return {};
}

std::u16string CategoryDescription(category* c, int mode) {
    switch (mode) {
    case IDC_DESCRIBE_OVERALL_WEIGHT:
    case IDC_DESCRIBE_LOCAL_WEIGHT:
        // Both weight modes show the category's current multiplier.
        return base::format(u"%g", c->curmult());
    case IDC_DESCRIBE_KIND:
        return u"Category";
    case IDC_DESCRIBE_UNITS:
        return c->getunits();
    case IDC_DESCRIBE_ID:
        return c->id();
    }
    return {};
}

} // namespace

std::u16string NodeDescription(namedclass* object, int mode) {
    if (!object) return {};
    switch (object->isA()) {
    case cid::goal:
    case cid::measure:
        return MemberDescription(static_cast<member*>(object), mode);
    case cid::category:
        return CategoryDescription(static_cast<category*>(object), mode);
    }
    return {};
}
