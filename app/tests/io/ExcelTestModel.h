// The analysis the workbook tests exchange: a goal with its own MUF, piecewise SUFs of both
// directions (a two-piece linear Cost (US$), an exponential Safety), a label measure whose
// labels do not stand in sorted order, a category, uncertain levels and names beyond ASCII.
#pragma once

#include "app/tests/io/IoTestSupport.h"
#include "model/core/lprob.h"
#include "model/core/problevel.h"
#include "model/prefs/muf.h"

namespace iotest {

inline void SetRanges(suf* s, std::initializer_list<sufrng*> pieces) {
    s->ranges.Flush();
    for (sufrng* p : pieces)
        s->ranges.add(p);
    s->status = 2;
}

struct CarModel {
    measure* cost;
    measure* safety;
    measure* comfort;
    goal* money;
    category* fuel;
    alter* first;
    alter* second;
};

inline CarModel BuildCars(analysis& a) {
    a.initqz(false);
    a.title = u"Cars \u00e9t\u00e9";
    a.othertext = u"Note \u4e2d";
    CarModel c{};
    c.money = makegoal(a.numgoals(), &a, a.g(0));
    a.addgoal(c.money);
    c.money->setname(u"Money");
    c.cost = AddMeasure(a, u"Cost (US$)", 10000, 30000);
    c.cost->morebetter = false;
    c.money->movemem(c.cost);
    c.fuel = AddCategory(a, c.cost, u"Fuel");
    tradeset* set = a.curtrades();
    // Money's own MUF before the other measures join: the overall MUF then lists its
    // members in the hierarchy's order.
    set->addmuffor(c.money);
    c.safety = AddMeasure(a, u"Safety \u00c5", 0, 10);
    c.comfort = AddLabelMeasure(a, u"Comfort", {u"Medium", u"High", u"Low"});
    // Cost: the most preferred piece first, utility falling as the cost rises.
    SetRanges(set->sufs.s(c.cost->index),
              {new sufrng(10000, 20000, 1.0, 0.4), new sufrng(20000, 30000, 0.4, 0.0)});
    auto* curve = new sufrng(0, 10, 0.0, 1.0);
    curve->midlev->value = 4;
    curve->midu->value = 0.7;
    curve->calcsuf();
    SetRanges(set->sufs.s(c.safety->index), {curve});
    c.first = AddAlternative(a, u"Sedan \u00fc");
    c.second = AddAlternative(a, u"Coupe");
    c.first->setlev(c.cost, 12500);
    c.second->setlev(c.cost, 26000);
    c.first->setlev(c.safety, 7.5);
    c.second->setlev(c.safety, 2);
    c.first->setlev(c.fuel, 3);
    SetLabel(c.first, c.comfort, u"High");
    SetLabel(c.second, c.comfort, u"Low");
    a.wtsstale = true;
    set->calcws();
    return c;
}

} // namespace iotest
