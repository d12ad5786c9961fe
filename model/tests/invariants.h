// Test support: the invariants the analysis keeps through every add, copy and delete.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

// The MUF that must hold a member: its parent's combining MUF.
inline muf* expectedmuf(member* m, tradeset* t) {
    return m->parent->membersmuf(t);
}

inline bool ownmuf(member* m, tradeset* t) {
    auto* g = dynamic_cast<goal*>(m);
    return g && t->mufflags.i(g->index) != 0;
}

// Every invariant the analysis keeps through adds, copies and deletes.
inline void checkinvariants(analysis& a) {
    SCOPED_TRACE("invariants");
    for (int i = 0; i < a.nummeas(); ++i)
        EXPECT_EQ(a.m(i)->index, i);
    for (int i = 0; i < a.numgoals(); ++i)
        EXPECT_EQ(a.g(i)->index, i);
    for (int i = 0; i < a.numalts(); ++i)
        EXPECT_EQ(a.a(i)->index, i);
    for (int i = 0; i < a.numtradesets(); ++i)
        EXPECT_EQ(a.tset(i)->index, i);
    EXPECT_EQ(a.nummembers(), a.nummeas() + a.numgoals());
    // One level per measure per alternative, one per alternative per category.
    for (int j = 0; j < a.numalts(); ++j) {
        alter* x = a.a(j);
        ASSERT_EQ(x->levels.GetItemsInContainer(), a.nummeas());
        for (int i = 0; i < a.nummeas(); ++i)
            EXPECT_EQ(x->levels.l(i)->owner, a.m(i));
    }
    for (int i = 0; i < a.nummeas(); ++i) {
        measure* m = a.m(i);
        EXPECT_EQ(m->parent->members.Find(m) >= 0, true);
        for (int c = 0; c < m->numcats(); ++c) {
            category* cat = m->categories.c(c);
            EXPECT_EQ(cat->index, c);
            EXPECT_EQ(cat->catmeasure, m);
            ASSERT_EQ(cat->levels.GetItemsInContainer(), a.numalts());
            for (int j = 0; j < a.numalts(); ++j)
                EXPECT_EQ(cat->levels.l(j)->alt, a.a(j));
        }
    }
    for (int i = 1; i < a.numgoals(); ++i)
        EXPECT_GE(a.g(i)->parent->members.Find(a.g(i)), 0);
    // One SUF per measure, a MUF flag per goal, MUF membership by the hierarchy.
    for (int s = 0; s < a.numtradesets(); ++s) {
        tradeset* t = a.tset(s);
        ASSERT_EQ(t->sufs.GetItemsInContainer(), a.nummeas());
        for (int i = 0; i < a.nummeas(); ++i)
            EXPECT_EQ(t->sufs.s(i)->meas, a.m(i));
        EXPECT_EQ(t->measflags.GetItemsInContainer(), a.nummeas());
        ASSERT_EQ(t->catvals.GetItemsInContainer(), a.nummeas());
        for (int i = 0; i < a.nummeas(); ++i)
            EXPECT_EQ(t->catvals.nv(i)->GetItemsInContainer(), a.m(i)->numcats());
        EXPECT_EQ(t->mufflags.GetItemsInContainer(), a.numgoals());
        for (int i = 0; i < a.nummembers(); ++i) {
            member* m = a.mem(i);
            if (m == a.g(0)) continue;
            bool standsalone = !dynamic_cast<goal*>(m) || ownmuf(m, t);
            muf* holder = expectedmuf(m, t);
            ASSERT_NE(holder, nullptr);
            EXPECT_EQ(holder->members.Find(m) >= 0, standsalone) << base::toUtf8(m->getname());
            EXPECT_EQ(holder->members.GetItemsInContainer(), holder->weights.GetItemsInContainer());
        }
    }
    // Scenarios point into the analysis.
    for (int i = 0; i < a.scenarios.GetItemsInContainer(); ++i) {
        Scenario* sc = a.scen(i);
        EXPECT_GE(a.members.Find(sc->benefitMember), 0);
        EXPECT_GE(a.tsets.Find(sc->prefSet), 0);
    }
}
