// Tests of the digest of the analysis's form and the comparison with it: the form taken place
// by place is the form, and whatever place the comparison is told to look at first, it says
// the forms are equal exactly when their bytes are.
#include "model/core/formdigest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/core/iostr.h"
#include "model/core/level.h"
#include "model/core/qzarray.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"
#include "model/tests/filefixture.h"

namespace {

using placebytes = std::map<std::pair<int, int>, std::string>;

struct collecting : bytesink {
    std::string bytes;
    void take(const unsigned char* b, std::size_t n) override {
        bytes.append(reinterpret_cast<const char*>(b), n);
    }
    std::string cut() {
        drain();
        return std::exchange(bytes, {});
    }
};

// Every place of the form written alone, out of the form's order: the parts written whole and
// the arrays' heads first, as the comparison writes them, then the elements from the last.
placebytes placesof(analysis& a) {
    placebytes out;
    collecting sink;
    const iostr kept = a.writestream;
    a.writestream.file = nullptr;
    a.writestream.sink = &sink;
    formparts parts(a);
    for (int p = 0; p < formparts::count; ++p) {
        if (parts.array(p))
            parts.writehead(p);
        else
            parts.write(p);
        out[{p, -1}] = sink.cut();
    }
    for (int p = formparts::count - 1; p >= 0; --p)
        for (int i = parts.array(p) ? parts.array(p)->GetItemsInContainer() - 1 : -1; i >= 0; --i) {
            parts.writeelement(p, i);
            out[{p, i}] = sink.cut();
        }
    a.writestream = kept;
    return out;
}

// The places in the form's order, one after the other.
std::string joined(const placebytes& places) {
    std::string form;
    for (const auto& [place, bytes] : places)
        form += bytes;
    return form;
}

// Asks the comparison with each place, every place of either form and places past them, told
// as the one to look at first, and checks its answer against the bytes of the two forms; where
// it says they differ, the place it names must differ.
void ExpectExactWhereverItLooks(analysis& a, const formdigest& digest, const std::string& before,
                                const placebytes& placesbefore) {
    const placebytes placesnow = placesof(a);
    const bool same = a.currentform() == before;
    std::vector<formplace> asked = {{}};
    for (const placebytes* places : {&placesbefore, &placesnow})
        for (const auto& [place, bytes] : *places) {
            asked.push_back({place.first, place.second});
            asked.push_back({place.first, place.second + 1});
        }
    asked.push_back({formparts::alternatives, 1000});
    asked.push_back({formparts::settings, 3});
    for (formplace first : asked) {
        SCOPED_TRACE(testing::Message()
                     << "looked first at " << first.part << ":" << first.element);
        formplace difference = first;
        ASSERT_EQ(digest.matches(a, difference), same);
        if (same) continue;
        const auto key = std::make_pair(difference.part, difference.element);
        const bool inboth = placesbefore.count(key) && placesnow.count(key);
        EXPECT_TRUE(!inboth || placesbefore.at(key) != placesnow.at(key))
            << "the place named differs nowhere: " << key.first << ":" << key.second;
        EXPECT_TRUE(inboth || placesbefore.count(key) || placesnow.count(key));
    }
}

struct edit {
    const char* what;
    std::function<void(analysis&)> make;
    std::function<void(analysis&)> unmake;
};

} // namespace

// The places, each written alone and out of the file's order, make up the form; its digest
// is of that form and takes nothing from the analysis.
TEST(FormDigest, ThePlacesWrittenAloneMakeUpTheForm) {
    recordinganalysis a;
    buildfixture(a);
    const std::string form = a.currentform();
    ASSERT_FALSE(form.empty());
    EXPECT_EQ(joined(placesof(a)), form);
    const formdigest digest(a);
    EXPECT_EQ(digest.formsize(), form.size());
    EXPECT_LT(digest.heldbytes(), form.size());
    formplace difference{formparts::alternatives, 2};
    EXPECT_TRUE(digest.matches(a, difference));
    EXPECT_FALSE(difference.known());
    EXPECT_EQ(a.currentform(), form);
    EXPECT_FALSE(formdigest().matches(a, difference)) << "an empty digest holds no form";
}

// Each edit is found wherever the comparison looks first, and once it is taken back by hand
// the forms are equal again wherever it looks; two edits taken back one at a time leave the
// other found.
TEST(FormDigest, AnEditIsFoundAndItsUndoingTooWhereverTheComparisonLooks) {
    recordinganalysis a;
    buildfixture(a);
    auto level = [](analysis& x, double v) { x.a(2)->setlev(x.m(1), v); };
    viewpreferencearr* stash = nullptr;
    const edit edits[] = {
        {"the title", [](analysis& x) { x.title = u"Fixture analysiS"; },
         [](analysis& x) { x.title = u"Fixture analysis"; }},
        {"a level, same length", [&](analysis& x) { level(x, 701); },
         [&](analysis& x) { level(x, 700); }},
        {"a name one longer and the next one shorter",
         [](analysis& x) {
             x.a(0)->setname(u"HatchbackX");
             x.a(1)->setname(u"Estat");
         },
         [](analysis& x) {
             x.a(0)->setname(u"Hatchback");
             x.a(1)->setname(u"Estate");
         }},
        {"the current set", [](analysis& x) { x.setcurtrades(1, false); },
         [](analysis& x) { x.setcurtrades(0, false); }},
        {"a window colour", [](analysis& x) { x.viewprefs->vp(1)->colors[1] = 7; },
         [](analysis& x) { x.viewprefs->vp(1)->colors[1] = 1; }},
        {"the current scenario", [](analysis& x) { x.curscen = 1; },
         [](analysis& x) { x.curscen = 0; }},
        {"a brainstorming item more", [](analysis& x) { x.brainstorm.add(new namedclass(&x)); },
         [](analysis& x) {
             x.brainstorm.SetOwnsElements(true);
             x.brainstorm.erase(x.brainstorm.GetItemsInContainer() - 1);
         }},
        {"the view preferences gone", [&](analysis& x) { std::swap(x.viewprefs, stash); },
         [&](analysis& x) { std::swap(x.viewprefs, stash); }},
    };
    const std::string form = a.currentform();
    const placebytes places = placesof(a);
    const formdigest digest(a);
    for (const edit& e : edits) {
        SCOPED_TRACE(e.what);
        e.make(a);
        ASSERT_NE(a.currentform(), form);
        ExpectExactWhereverItLooks(a, digest, form, places);
        e.unmake(a);
        ASSERT_EQ(a.currentform(), form);
        ExpectExactWhereverItLooks(a, digest, form, places);
    }
    // The difference last found is taken back while another stands.
    level(a, 701);
    formplace difference;
    EXPECT_FALSE(digest.matches(a, difference));
    EXPECT_EQ(difference.part, formparts::alternatives);
    EXPECT_EQ(difference.element, 2);
    a.title = u"Another";
    level(a, 700);
    EXPECT_FALSE(digest.matches(a, difference));
    EXPECT_EQ(difference.part, formparts::settings);
    a.title = u"Fixture analysis";
    EXPECT_TRUE(digest.matches(a, difference));
}

// A group set's respondents: each one chosen is found wherever the comparison looks, the
// group's answers standing in the alternatives and kept by the set, and the respondent the
// form was digested with chosen again is no difference.
TEST(FormDigest, ARespondentChosenIsFoundAndTheDigestedOneAgainIsNot) {
    recordinganalysis a(true);
    a.initqz(true);
    measure* m = a.m(0);
    m->rangehigh = 10;
    for (int j = 0; j < 2; ++j)
        newalt(a);
    auto* g = new anongroup(1, 3, &a);
    a.addtradeset(g);
    a.setcurtrades(g->index, false);
    for (int j = 0; j < a.numalts(); ++j) {
        level* own = a.a(j)->getlevel(m);
        g->ownlevs.add(own->dup());
        auto* n = new grpnum(4.0 + j, 0, &a);
        for (int slot = grpnum::firstrespondent; slot < g->grpsize(); ++slot) {
            n->set(slot + j, slot);
            n->setass(true, slot);
        }
        own->setlev(n);
    }
    g->savgrplevs();
    auto choose = [&](int slot) {
        g->setnum(slot, respcode::select);
        g->setcurmem(true);
        a.setcurtrades(g->index, true);
    };
    choose(0);
    const std::string form = a.currentform();
    const placebytes places = placesof(a);
    const formdigest digest(a);
    for (int slot : {2, 3, 4, 1, 0, 3, 0}) {
        SCOPED_TRACE(slot);
        choose(slot);
        ASSERT_EQ(a.currentform() == form, slot == 0);
        ExpectExactWhereverItLooks(a, digest, form, places);
    }
}
