#include "app/editing/HierarchyText.h"

#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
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
    if (parent && current && parent->muffor(current)) return m->weight();
    const double whole = parent ? parent->overallweight : 0.0;
    return whole == 0.0 ? 1.0 : m->overallweight / whole;
}

std::u16string MemberDescription(member* m, int mode) {
    analysis* a = m->owner;
    switch (mode) {
    case 528:
        return Weight(m->overallweight, a);
    case 529:
        return Weight(LocalWeight(m), a);
    case 530:
        return a->word(m->isA() == cid::goal ? vocab::goal : vocab::measure);
    case 531:
        return m->getunits();
    case 533:
        return m->id();
    }
    return {};
}

std::u16string CategoryDescription(category* c, int mode) {
    switch (mode) {
    case 528:
    case 529:
        return base::format(u"%g", c->curmult());
    case 530:
        return u"Category";
    case 531:
        return c->getunits();
    case 533:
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
