// Test support for the analysis file: a small analysis that uses every kind of record the file
// holds, built through the library's own operations, and files in a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/tests/Scratch.h"
#include "base/text.h"
#include "model/core/ViewPreference.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/interact.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "model/tests/recordinganalysis.h"

// What a file the library cannot read or write is reported as.
inline const std::u16string kIoError = u"IO Error";

// A scratch folder removed with everything in it when the object goes.
class scratchdir {
public:
    // A file name in the folder, as the library takes paths.
    std::u16string file(const char* name) const { return folder.file(name); }

    const testsupport::TempFolder folder{"qznfile"};
    const std::string path = folder.path().string();
};

inline bytes slurp(const std::u16string& path) {
    std::ifstream in(base::toUtf8(path), std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void spit(const std::u16string& path, const bytes& b) {
    std::ofstream out(base::toUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The bytes saveqz writes for the analysis.
inline bytes savedbytes(analysis& a) {
    std::FILE* f = std::tmpfile();
    EXPECT_TRUE(a.saveqz(f));
    std::rewind(f);
    bytes out;
    for (int c; (c = std::fgetc(f)) != EOF;)
        out.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
    return out;
}

// Reads the bytes as an analysis file through readqz.
inline bool loadbytes(analysis& a, const bytes& b, const scratchdir& dir) {
    std::u16string path = dir.file("load.qzn");
    spit(path, b);
    return a.readqz(path.c_str());
}

// The utility of every alternative on the overall goal under every set, from the MUFs as
// they stand.
inline std::vector<double> rankings(analysis& a) {
    std::vector<double> out;
    for (int s = 0; s < a.numtradesets(); ++s)
        for (int j = 0; j < a.numalts(); ++j)
            out.push_back(a.g(0)->u(a.a(j), a.tset(s), nullptr));
    return out;
}

// Gives a numeric measure its range and direction, and every set's SUF for it the matching
// straight piece.
inline void setrange(analysis& a, measure* m, double lo, double hi, bool more) {
    m->rangelow = lo;
    m->rangehigh = hi;
    m->morebetter = more;
    for (int i = 0; i < a.numtradesets(); ++i)
        a.tset(i)->sufs.s(m->index)->initsuf();
}

// An analysis with a goal of its own MUF and one without, numeric and labelled measures, a
// measure with categories, levels with comments, two preference sets with tradeoffs and a
// rule-based interaction, view preferences, brainstorming items, a group and a scenario with
// a budget, and settings away from their defaults.
inline void buildfixture(analysis& a) {
    a.initqz(true);
    a.title = u"Fixture analysis";
    goal* top = a.g(0);
    goal* cost = newgoal(a, top);
    cost->setname(u"Cost");
    goal* quality = newgoal(a, top);
    quality->setname(u"Quality");
    quality->otherutility = 0.5;

    measure* price = a.m(0);
    price->setname(u"Price");
    price->setunits(u"EUR");
    setrange(a, price, 10000, 30000, false);
    price->uppercut = 28000;
    measure* running = newmeasure(a, cost);
    running->setname(u"Running cost");
    setrange(a, running, 0, 2000, false);
    measure* comfort = newmeasure(a, quality);
    comfort->setname(u"Comfort");
    comfort->addLabels(&a);
    comfort->flagmode = 1;
    comfort->flagcolors.add(0xFF0000);
    measure* safety = newmeasure(a, quality);
    safety->setname(u"Safety");
    setrange(a, safety, 0, 5, true);
    safety->colwidth = 72.5f;

    for (int i = 0; i < 3; ++i)
        newalt(a);
    category* base = makecategory(price, &a);
    a.addcat(base);
    base->setname(u"Base");
    category* extras = makecategory(price, &a);
    a.addcat(extras);
    extras->setname(u"Extras");
    const double baseprice[] = {15000, 21000, 12000, 26000};
    const double extraprice[] = {2000, 0, 3500, 1500};
    const double runcost[] = {900, 1200, 700, 1500};
    const double safe[] = {4, 5, 2, 3};
    const char16_t* comforts[] = {u"Medium", u"High", u"Low", u"High"};
    const char16_t* names[] = {u"Hatchback", u"Estate", u"City car", u"Saloon"};
    for (int j = 0; j < 4; ++j) {
        alter* x = a.a(j);
        x->setname(names[j]);
        x->setlev(base, baseprice[j]);
        x->setlev(extras, extraprice[j]);
        x->setlev(running, runcost[j]);
        x->setlev(safety, safe[j]);
        x->setlevel(comfort, makelabellevel(comfort, x, comforts[j]));
    }
    price->calccats();
    a.a(1)->levels.l(running->index)->setcomments(u"dealer estimate");
    a.a(1)->levels.l(running->index)->entered = true;
    a.a(2)->championInd = u"Fleet office";
    a.a(2)->altnumber = 7.5;

    tradeset* first = a.tset(0);
    first->addmuffor(cost);
    trade* t = new trade(&a);
    t->mem1 = price;
    t->mem2 = running;
    t->levA1 = 30000;
    t->levB1 = 20000;
    t->levA2 = 500;
    t->levB2 = 2000;
    t->fixupgoals(first);
    first->settrades.add(t);
    first->alloctrades();
    first->mufs.mu(0)->setiact(new multiact(multiact::unionof));
    a.wtsstale = true;
    first->recalc();

    tradeset* second = first->dupts();
    a.addtradeset(second);
    second->setname(u"Second opinion");
    second->sufkind = 4;
    second->catvals.nv(price->index)->set(0.5, 1);
    a.setcurtrades(0, true);

    a.words[static_cast<int>(vocab::alternative)] = u"Car";
    a.uscalehigh = 100;
    a.udecimals = 2;
    a.wdecimals = 2;
    a.simruns = 250;
    a.datafile = u"cars.csv";
    a.comments = u"Built for the file tests";
    a.hierlevels = 3;
    a.namedisplay = 114;
    a.autobackup = true;
    a.backupmins = 15;
    a.footother = true;
    a.othertext = u"Draft";
    a.vertical = false;
    a.matrixscalex = 1.25f;

    auto* bigcars = new Group(0, &a);
    bigcars->setname(u"Big cars");
    bigcars->alts.Add(a.a(1));
    bigcars->alts.Add(a.a(3));
    a.groups.add(bigcars);
    Scenario* sc = a.scen(0);
    sc->setname(u"Tight budget");
    sc->budgets.Add(new scenarioBudget(price, 50000));
    sc->getBudget(price)->active = true;

    for (const char16_t* idea : {u"Lease instead?", u"Resale value"}) {
        auto* item = new namedclass(&a);
        item->setname(idea);
        item->xpos = 40;
        item->ypos = 60 + a.brainstorm.GetItemsInContainer() * 30;
        a.brainstorm.add(item);
    }
    auto* prefs = new viewpreferencearr();
    for (int v = 0; v < 2; ++v) {
        auto* p = new ViewPreference();
        p->viewid = 100 + v;
        p->itemnames.add(u"Background");
        p->itemnames.add(u"Text");
        p->colors[0] = 0xFFFFFF;
        p->colors[1] = 0x000000 + static_cast<std::uint32_t>(v);
        p->modified = v == 1;
        prefs->Add(p);
    }
    a.viewprefs = prefs;
    a.modified = true;
}
