// A preference set holding every SUF, MUF and interaction kind of the further methods survives
// its record: each is rebuilt through the object factory from its class id.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/prefs/BalanceMUF.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/smallkiact.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/tradeiact.h"
#include "model/tests/prefsmodel.h"

namespace {

TEST(MethodKindsTest, EveryKindSurvivesThePreferenceSetRecord) {
    prefsmodel pm;
    recordinganalysis& a = pm.a;
    measure* m1 = pm.addmeasure();
    measure* m2 = pm.addmeasure();
    measure* m3 = pm.addmeasure();
    // Labelling comes before the SUFs are placed, because addLabels puts its own SUF in the set
    // and would replace the one chosen for m1.
    m1->addLabels(&a);
    pm.addalt();
    tradeset* t = pm.set();
    // Each SUF goes in the slot of its measure's index, and the list of class ids expected at the
    // end follows the same order.
    t->sufs.set(new ahpsuf(a.m(0)), 0);
    t->sufs.set(new ahplabsuf(m1), 1);
    auto* alt = new ahpaltsuf(m2);
    alt->setadjust(ahparray::ideal);
    t->sufs.set(alt, 2);
    t->sufs.set(new BalanceSUF(m3, &a), 3);

    goal* top = pm.top();
    // These are functions rather than objects so that each pass places a newly made MUF in the
    // set.
    std::vector<std::function<muf*()>> mufs = {
        [&] {
            // Without the flag set beforehand, the record written after reading would differ from
            // the first one.
            auto* m = new smartmuf(top, t);
            m->smartflag = 1; // reading always sets it
            return m;
        },
        [&] { return new smartermuf(top, t); },
        [&] { return new directmuf(top, t); },
        [&] { return new ahpmuf(top, t); },
        [&] { return new BalanceMUF(&a, top, t); },
    };
    std::vector<std::function<interact*()>> terms = {
        [&] { return new smallkiact(m2, 0.4); },
        [&] { return new tradeiact(nullptr, &a); },
        [&] { return new probiact(nullptr, &a); },
    };
    // The terms are dealt out in turn: five MUFs with three terms gives 0, 1, 2, 0, 1, so every
    // term is used at least once.
    for (std::size_t i = 0; i < mufs.size(); ++i) {
        muf* m = mufs[i]();
        m->status = 2;
        m->setiact(terms[i % terms.size()]());
        t->mufs.set(m, 0);
        std::uint16_t mufid = m->isA();
        SCOPED_TRACE(mufid);
        bytes first = a.record(*t);
        tradeset back(&a);
        ASSERT_TRUE(a.readrecord(back, first));
        // The count is asserted because the next lines reach into entry 0.
        ASSERT_EQ(back.mufs.GetItemsInContainer(), 1);
        EXPECT_EQ(back.mufs.mu(0)->isA(), mufid);
        EXPECT_EQ(back.mufs.mu(0)->iact->isA(), m->iact->isA());
        std::vector<std::uint16_t> sufids;
        for (int s = 0; s < back.sufs.GetItemsInContainer(); ++s)
            sufids.push_back(back.sufs.s(s)->isA());
        EXPECT_EQ(sufids, (std::vector<std::uint16_t>{cid::ahpsuf, cid::ahplabsuf, cid::ahpaltsuf,
                                                      cid::BalanceSUF}));
        // Matching class ids show only that the right objects were made. Writing the set again and
        // comparing the bytes also catches a recorded field that was read back wrongly.
        EXPECT_EQ(a.record(back), first);
    }
}

} // namespace
