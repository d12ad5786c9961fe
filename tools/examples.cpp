/*
 * Builds the content of five small decision analyses with the model library and saves each to its
 * own file. writeall walks the table from all(), asks the caller for a new analysis per entry, and
 * hands both to build, which sets the entry's terms and then runs its content function. Those
 * functions share one order: start the analysis over, make goals and measures, fill in the
 * alternatives from a local table, and only then enter tradeoffs, because judge takes its extreme
 * levels from the finished measures. The helpers at the top work on whatever the analysis holds at
 * that moment, so moving a call can change its result.
 */
#include "tools/examples.h"

#include <initializer_list>
#include <vector>

#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"
#include "model/core/strvect.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/mavgrpinput.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

namespace examples {
namespace {

// ---- building blocks ----

goal* subgoal(analysis& a, goal* parent, const char16_t* name) {
    // The number is the count before the goal is added: with n goals present, the new one is given
    // n.
    goal* g = makegoal(a.numgoals(), &a, parent);
    a.addgoal(g);
    g->setname(name);
    return g;
}

// A numeric measure whose SUFs run straight over its range in every set. The first measure
// of a fresh analysis is taken over rather than added.
measure* numeric(analysis& a, goal* parent, const char16_t* name, const char16_t* units, double lo,
                 double hi, bool more) {
    measure* m = nullptr;
    // Both the count and the name must match. The renaming below ends the match, so the next call
    // takes the other branch.
    if (a.nummeas() == 1 && a.m(0)->namestr() == u"NEW MEASURE") {
        m = a.m(0);
        // The measure taken over may hang under another goal than the one asked for, as when Price
        // belongs under Costs, so it is moved first.
        if (parent != m->parent) parent->movemem(m);
    } else {
        m = makemeasure(a.nummeas(), &a, parent);
        a.addmeas(m);
    }
    m->setname(name);
    m->setunits(units);
    m->rangelow = lo;
    m->rangehigh = hi;
    m->morebetter = more;
    // Runs after the range and direction are set, because the SUFs have to span them. Only sets
    // present now are covered, so measures are made before further sets are added.
    for (int i = 0; i < a.numtradesets(); ++i)
        a.tset(i)->sufs.s(m->index)->initsuf();
    return m;
}

// A measure with labels, the first one most preferred, and their utilities in every set.
measure* labelled(analysis& a, goal* parent, const char16_t* name,
                  std::initializer_list<const char16_t*> labels,
                  std::initializer_list<double> utilities) {
    // Starts as an ordinary measure from 0 to 1 with more being better, then gets its labels. This
    // also lets a labelled measure take over the first one of a fresh analysis.
    measure* m = numeric(a, parent, name, u"labels", 0, 1, true);
    m->addLabels(&a);
    strvect list;
    for (const char16_t* l : labels)
        list.add(l);
    m->updLabels(&a, &list, true);
    for (int i = 0; i < a.numtradesets(); ++i) {
        // A SUF of another kind has no list of utilities to fill, so that set is passed over.
        auto* d = dynamic_cast<directsuf*>(a.tset(i)->sufs.s(m->index));
        if (!d) continue;
        // Utilities pair with labels by position, so the list is emptied first and the caller
        // gives one utility per label. For Comfort, the second label, Good, gets 0.75.
        d->utils.Flush();
        for (double u : utilities)
            d->utils.add(u);
        d->status = 2;
        d->calcranges();
    }
    return m;
}

// The first alternative of a fresh analysis is taken over rather than added.
alter* alternative(analysis& a, const char16_t* name) {
    alter* x = nullptr;
    // Matches at most once per build, as the renaming ends it. Alternatives then stand in the
    // order of the builder's table, which later lookups such as a.a(2) rely on.
    if (a.numalts() == 1 && a.a(0)->namestr() == u"NEW ALTERNATIVE") {
        x = a.a(0);
    } else {
        x = makealter(a.numalts(), &a);
        a.addalt(x);
    }
    x->setname(name);
    return x;
}

// The label is passed as text, so it should be spelled exactly as in the list given to labelled.
void setlabel(alter* x, measure* m, const char16_t* label) {
    x->setlevel(m, makelabellevel(m, x, label));
}

// One judgement: A has the worst level on the first member and the best on the second, B the
// level given on the first member and the worst on the second, and the two are equally good.
struct judgement {
    member* first;
    // In the first measure's own units. With {price, 30000, running}, A costs 40000 to buy and 800
    // a year to run, B costs 30000 and 2500: a price drop of 10000 makes up for the whole range of
    // running cost.
    double level;
    member* second;
};

// Gives the set these tradeoffs and recomputes its weights.
void judge(analysis& a, tradeset* t, std::initializer_list<judgement> judgements) {
    // Emptied first, so the set ends up with exactly the judgements given here.
    t->settrades.Flush();
    for (const judgement& j : judgements) {
        auto* x = new trade(&a);
        x->mem1 = j.first;
        x->mem2 = j.second;
        x->levA1 = j.first->measpref(0);
        x->levB1 = j.level;
        x->levA2 = j.second->measpref(1);
        x->levB2 = j.second->measpref(0);
        x->fixupgoals(t);
        t->settrades.add(x);
    }
    t->alloctrades();
    // Weights from before do not match the new tradeoffs, so they are marked stale before the
    // recalculation.
    a.wtsstale = true;
    t->recalc();
}

// The new set is derived from set 0, so whatever all sets should share has to be in set 0 before
// this call.
tradeset* addset(analysis& a, const char16_t* name) {
    tradeset* t = a.tset(0)->dupts();
    a.addtradeset(t);
    t->setname(name);
    return t;
}

// ---- the car purchase ----

void carpurchase(analysis& a) {
    a.initqz(true);
    a.title = u"Car purchase";
    a.setcomments(u"Choosing a family car: costs, comfort, safety and space.");
    goal* top = a.g(0);
    goal* costs = subgoal(a, top, u"Costs");
    measure* price = numeric(a, costs, u"Price", u"EUR", 15000, 40000, false);
    measure* running = numeric(a, costs, u"Running cost", u"EUR per year", 800, 2500, false);
    measure* comfort = labelled(a, top, u"Comfort", {u"Excellent", u"Good", u"Fair", u"Poor"},
                                {1.0, 0.75, 0.4, 0.0});
    measure* safety = numeric(a, top, u"Safety", u"stars", 1, 5, true);
    measure* boot = numeric(a, top, u"Boot space", u"litres", 250, 600, true);
    price->setid(u"P");
    running->setid(u"R");

    struct car {
        const char16_t* name;
        double price, running;
        const char16_t* comfort;
        double safety, boot;
    };
    // Every figure lies within the range of its measure above; prices, for instance, run from
    // 15500 to 36500 inside 15000 to 40000. A new row should keep to this or the range be widened.
    const car cars[] = {
        {u"Family estate", 31000, 1400, u"Good", 5, 590},
        {u"Compact hatchback", 19500, 1000, u"Fair", 4, 330},
        {u"Hybrid saloon", 36500, 850, u"Excellent", 5, 420},
        {u"City car", 15500, 900, u"Poor", 3, 260},
        {u"Compact SUV", 27000, 1600, u"Good", 4, 480},
    };
    for (const car& c : cars) {
        alter* x = alternative(a, c.name);
        x->setlev(price, c.price);
        x->setlev(running, c.running);
        setlabel(x, comfort, c.comfort);
        x->setlev(safety, c.safety);
        x->setlev(boot, c.boot);
    }
    // Index 2 is the third row, the hybrid saloon. The comment belongs to its price level, so it
    // is set after the loop has given that level.
    a.a(2)->levels.l(price->index)->setcomments(u"list price before the dealer's discount");

    tradeset* t = a.tset(0);
    t->setname(u"Our family");
    t->addmuffor(costs);
    // Price is in all four tradeoffs and each other measure in one, so any two measures can be
    // compared through price.
    judge(a, t,
          {{price, 30000, running},
           {price, 22000, comfort},
           {price, 25000, safety},
           {price, 33000, boot}});
    a.setcurtrades(0, true);
}

// ---- the site selection ----

void siteselection(analysis& a) {
    a.initqz(true);
    a.title = u"Site selection";
    a.setcomments(u"Where to build the new distribution centre.");
    goal* top = a.g(0);
    goal* economics = subgoal(a, top, u"Economics");
    goal* location = subgoal(a, top, u"Location");
    measure* land = numeric(a, economics, u"Land cost", u"kEUR", 1500, 6000, false);
    measure* grants = numeric(a, economics, u"Grants", u"kEUR", 0, 1200, true);
    measure* access = numeric(a, location, u"Access", u"minutes to motorway", 2, 30, false);
    measure* workforce = numeric(a, location, u"Workforce", u"thousand people", 20, 250, true);
    measure* impact =
        labelled(a, top, u"Environmental impact", {u"Low", u"Moderate", u"High"}, {1.0, 0.55, 0.0});

    // Land cost is split into two categories. The loop below sets levels on these and not on land
    // itself; calccats at the end deals with the measure.
    category* purchase = makecategory(land, &a);
    a.addcat(purchase);
    purchase->setname(u"Purchase");
    category* preparation = makecategory(land, &a);
    a.addcat(preparation);
    preparation->setname(u"Site preparation");

    struct site {
        const char16_t* name;
        double purchase, preparation, grants, access, workforce;
        const char16_t* impact;
    };
    const site sites[] = {
        {u"North harbour", 3100, 900, 400, 6, 180, u"Moderate"},
        {u"Airport park", 4200, 300, 0, 3, 240, u"High"},
        {u"River meadows", 1800, 1500, 1100, 22, 60, u"Low"},
        {u"Old brickworks", 2200, 1900, 800, 12, 120, u"Low"},
    };
    for (const site& s : sites) {
        alter* x = alternative(a, s.name);
        x->setlev(purchase, s.purchase);
        x->setlev(preparation, s.preparation);
        x->setlev(grants, s.grants);
        x->setlev(access, s.access);
        x->setlev(workforce, s.workforce);
        setlabel(x, impact, s.impact);
    }

    tradeset* board = a.tset(0);
    board->setname(u"Board");
    board->addmuffor(economics);
    tradeset* community = addset(a, u"Community");
    tradeset* finance = addset(a, u"Finance");
    // Finance expects site preparation to overrun by a fifth.
    finance->catvals.nv(land->index)->set(1.2, preparation->index);
    // All three sets judge the same pairs and differ only in the levels. Less land cost is better,
    // so a lower level gives the second measure more importance: the full range of environmental
    // impact is worth 4400 of land's 4500 range to Community (6000 down to 1600), but only 500 to
    // Finance.
    judge(a, board,
          {{land, 3000, grants},
           {land, 2500, access},
           {land, 4500, workforce},
           {land, 3500, impact}});
    judge(a, community,
          {{land, 5000, grants},
           {land, 4000, access},
           {land, 2500, workforce},
           {land, 1600, impact}});
    judge(a, finance,
          {{land, 2000, grants},
           {land, 3000, access},
           {land, 5000, workforce},
           {land, 5500, impact}});
    a.setcurtrades(0, true);
    // Comes last, when the category levels and the factors of every set are in place.
    land->calccats();
}

// ---- the project portfolio ----

void projectportfolio(analysis& a) {
    a.initqz(true);
    a.title = u"Project portfolio";
    a.setcomments(u"Which improvement projects to fund next year.");
    goal* top = a.g(0);
    goal* value = subgoal(a, top, u"Value");
    measure* benefit = numeric(a, value, u"Benefit", u"score", 0, 100, true);
    measure* fit =
        labelled(a, value, u"Strategic fit", {u"High", u"Medium", u"Low"}, {1.0, 0.6, 0.0});
    measure* risk = numeric(a, top, u"Risk", u"grade", 1, 5, false);
    measure* cost = numeric(a, top, u"Cost", u"kEUR", 0, 900, false);
    measure* staff = numeric(a, top, u"Staff", u"FTE", 0, 12, false);

    struct project {
        const char16_t* name;
        double benefit;
        const char16_t* fit;
        double risk, cost, staff;
    };
    const project projects[] = {
        {u"New warehouse system", 80, u"High", 3, 750, 8},
        {u"Customer portal", 65, u"High", 2, 420, 5},
        {u"Fleet electrification", 55, u"Medium", 4, 860, 3},
        {u"Data centre move", 40, u"Low", 3, 380, 6},
        {u"Training programme", 35, u"Medium", 1, 120, 2},
        {u"Solar roof", 45, u"Medium", 2, 300, 1},
        {u"Quality audit tool", 25, u"Low", 1, 90, 1},
        {u"Supplier platform", 60, u"High", 4, 540, 7},
    };
    for (const project& p : projects) {
        alter* x = alternative(a, p.name);
        x->setlev(benefit, p.benefit);
        setlabel(x, fit, p.fit);
        x->setlev(risk, p.risk);
        x->setlev(cost, p.cost);
        x->setlev(staff, p.staff);
    }

    tradeset* t = a.tset(0);
    t->setname(u"Steering committee");
    // More benefit is better, so its worst level is 0 and a higher number means a more important
    // second measure: the range of cost is worth 55 points of benefit, that of staff only 20.
    judge(a, t,
          {{benefit, 40, fit}, {benefit, 30, risk}, {benefit, 55, cost}, {benefit, 20, staff}});
    a.setcurtrades(0, true);

    auto* it = new Group(0, &a);
    it->setname(u"IT projects");
    // These are row numbers of the project table, so reordering or inserting rows changes who is
    // in the groups. Rows 4 and 6 are in neither group.
    for (int j : {0, 1, 3, 7})
        it->alts.Add(a.a(j));
    a.groups.add(it);
    auto* green = new Group(1, &a);
    green->setname(u"Sustainability");
    for (int j : {2, 5})
        green->alts.Add(a.a(j));
    a.groups.add(green);

    Scenario* plan = a.scen(0);
    plan->setname(u"Plan 2025");
    // The limits force a choice: all eight projects together would need 3460 kEUR and 33 staff,
    // against 2000 and 20 here and 1200 and 12 in the lean year.
    plan->budgets.Add(new scenarioBudget(cost, 2000));
    plan->budgets.Add(new scenarioBudget(staff, 20));
    auto* lean = new Scenario(1, &a);
    lean->setname(u"Lean year");
    lean->budgets.Add(new scenarioBudget(cost, 1200));
    lean->budgets.Add(new scenarioBudget(staff, 12));
    lean->method = 1;
    a.scenarios.add(lean);
    // Runs after both scenarios have their budgets, since a budget added later would be missed.
    for (int i = 0; i < a.scenarios.GetItemsInContainer(); ++i)
        for (int b = 0; b < a.scen(i)->getNumBudgets(); ++b)
            a.scen(i)->getBudget(b)->active = true;
    a.curscen = 0;
}

// ---- the supplier choice, with uncertain levels ----

void supplierchoice(analysis& a) {
    a.initqz(true);
    a.title = u"Supplier choice";
    a.setcomments(u"Choosing a parts supplier whose delivery, cost and quality are uncertain.");
    goal* top = a.g(0);
    measure* delivery = numeric(a, top, u"Delivery time", u"days", 2, 20, false);
    measure* cost = numeric(a, top, u"Unit cost", u"EUR", 8, 14, false);
    measure* defects = numeric(a, top, u"Defect rate", u"per thousand", 0, 10, false);
    struct supplier {
        const char16_t* name;
        double delivery, cost, defects;
    };
    const supplier suppliers[] = {
        {u"Local workshop", 4, 12.5, 3},
        {u"Overseas factory", 14, 9, 5},
        {u"Regional plant", 8, 10.5, 2},
        {u"Start-up", 6, 11, 6},
    };
    // Every supplier first gets plain numbers; three of them are then replaced by uncertain
    // levels.
    for (const supplier& s : suppliers) {
        alter* x = alternative(a, s.name);
        x->setlev(delivery, s.delivery);
        x->setlev(cost, s.cost);
        x->setlev(defects, s.defects);
    }
    // The overseas factory's delivery varies with shipping: a normal level.
    alter* overseas = a.a(1);
    norm* shipping = makenorm(delivery, overseas);
    // Keeps the table's 14 as the mean. The range ends at 20, two standard deviations above it, so
    // about 2 percent of the distribution lies beyond.
    shipping->mean = 14;
    shipping->stddev = 3;
    overseas->setlevel(delivery, shipping);
    // The start-up quotes a cost between 9 and 13, most likely 10: a triangle.
    alter* startup = a.a(3);
    Triangle* quote = makeTriangle(cost, startup);
    // Low, mode and high must be in rising order. The mean of this triangle is (9 + 10 + 13) / 3,
    // about 10.7, close to the plain 11 it replaces.
    quote->low = 9;
    quote->mode = 10;
    quote->high = 13;
    startup->setlevel(cost, quote);
    // Its defect rate depends on which of three lines makes the part: a discrete level.
    disc* lines = makedisc(defects, startup);
    lines->count = 3;
    // Each probability belongs to the value at the same position, and together they make 1. The
    // expected rate is 0.5 * 3 + 0.3 * 6 + 0.2 * 9 = 5.1. The count above must match the number of
    // pairs.
    const double probs[] = {0.5, 0.3, 0.2}, values[] = {3, 6, 9};
    for (int i = 0; i < 3; ++i) {
        lines->probs[i] = probs[i];
        lines->values[i] = values[i];
    }
    startup->setlevel(defects, lines);

    tradeset* t = a.tset(0);
    t->setname(u"Purchasing");
    judge(a, t, {{delivery, 8, cost}, {delivery, 12, defects}});
    a.setcurtrades(0, true);
}

// ---- the team choice (a group of four) ----

// The car choice put to a named group of four, answered by direct entry; the consensus is the
// answer shown.
void teamchoice(analysis& a) {
    a.initqz(true);
    a.title = u"Team car choice";
    a.setcomments(u"Four colleagues choose the pool car together.");
    goal* top = a.g(0);
    measure* price = numeric(a, top, u"Price", u"EUR", 15000, 40000, false);
    measure* comfort = labelled(a, top, u"Comfort", {u"Excellent", u"Good", u"Fair", u"Poor"},
                                {1.0, 0.75, 0.4, 0.0});
    measure* boot = numeric(a, top, u"Boot space", u"litres", 250, 600, true);
    struct car {
        const char16_t* name;
        double price;
        const char16_t* comfort;
        double boot;
    };
    const car cars[] = {
        {u"Family estate", 31000, u"Good", 590},
        {u"Compact hatchback", 19500, u"Fair", 330},
        {u"Hybrid saloon", 36500, u"Excellent", 420},
    };
    for (const car& c : cars) {
        alter* x = alternative(a, c.name);
        x->setlev(price, c.price);
        setlabel(x, comfort, c.comfort);
        x->setlev(boot, c.boot);
    }
    tradeset* t = a.tset(0);
    t->setname(u"Facilitator");
    judge(a, t, {{price, 25000, comfort}, {price, 30000, boot}});
    // The group is made from the facilitator's set, so that set is named and judged first.
    auto* team = new namedgroup(t);
    team->setname(u"Pool car team");
    for (const char16_t* name : {u"Ann", u"Ben", u"Cleo", u"Dev"})
        team->respnames.add(name);
    a.addtradeset(team);
    team->curmem = 0;
    // The group was added last, so the count less one is its index.
    a.setcurtrades(a.numtradesets() - 1, true);
    // The pointer is replaced by hand, so the old settings are deleted first; otherwise they would
    // leak.
    delete a.grpsettings;
    a.grpsettings = new mavdirectentry;
}

} // namespace

const std::vector<example>& all() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference. The order here is the order of writing.
    static const std::vector<example> list = {
        {"car-purchase.qzn", carpurchase, {}},
        {"site-selection.qzn", siteselection, {{vocab::alternative, u"Site"}}},
        {"project-portfolio.qzn", projectportfolio, {{vocab::alternative, u"Project"}}},
        {"supplier-choice.qzn", supplierchoice, {{vocab::alternative, u"Supplier"}}},
        {"team-choice.qzn", teamchoice, {}},
    };
    return list;
}

void build(const example& e, analysis& fresh) {
    // Each vocab value serves as an index into the analysis' words. An empty list, as for the car
    // purchase, changes none of them.
    for (const auto& [word, text] : e.words)
        fresh.words[static_cast<int>(word)] = text;
    e.build(fresh);
}

bool writeall(const std::function<std::unique_ptr<analysis>()>& fresh, const std::string& folder) {
    for (const example& e : all()) {
        // A new analysis per example keeps terms apart: "Site" set for one would otherwise still
        // stand in the team choice, which sets none.
        std::unique_ptr<analysis> a = fresh();
        build(e, *a);
        std::u16string path = base::fromUtf8(folder + "/" + e.file);
        // Stops at the first failure: files saved before it stay in the folder and later examples
        // are not tried.
        if (!a->saveqz(path.c_str())) return false;
    }
    return true;
}

} // namespace examples
