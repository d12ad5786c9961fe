// The measure property sheet: what a change of units, range, direction, labels and cutoffs
// does to SUFs, tradeoffs and the alternatives' levels.
#include "app/editing/MeasSheet.h"


#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/views/MeasureEdits.h"
#include "base/text.h"
#include "model/core/category.h"
#include "model/core/level.h"
#include "model/core/lprob.h"
#include "model/core/namestyles.h"
#include "model/core/strvect.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "platform/core/CEdit.h"
#include "platform/core/CPropertySheet.h"

namespace {

using shelltest::AddAlternative;
using shelltest::AddMeasure;

class MeasSheetTest : public editingtest::EditingTest {
protected:
    MeasSheetTest() {
        a().addtset(maketradeset(a().numtradesets(), &a()));
        speed = Numeric(u"Speed", 0, 100);
        price = Numeric(u"Price", 10, 40, false);
        // Speed and Price alone under the overall goal, so that one tradeoff fixes the weights.
        a().delmeas(a().m(0), false);
        comfort = Numeric(u"Comfort", 0, 10);
        hatch = AddAlternative(a(), u"Hatchback");
        estate = AddAlternative(a(), u"Estate");
        hatch->setlev(speed, 80);
        estate->setlev(speed, 30);
        for (int i = 0; i < a().numtradesets(); ++i) GiveTradeoff(a().tset(i));
        Reset();
    }
    measure* Numeric(const char16_t* name, double low, double high, bool more = true) {
        measure* m = AddMeasure(a(), name);
        m->rangelow = low;
        m->rangehigh = high;
        m->morebetter = more;
        for (int i = 0; i < a().numtradesets(); ++i)
            a().tset(i)->sufs.s(m->index)->initsuf();
        return m;
    }
    void GiveTradeoff(tradeset* t) {
        auto* x = new trade(&a());
        x->mem1 = speed;
        x->mem2 = price;
        // The best speed with the worst price is as good as the worst speed with the best.
        x->levA1 = 100;
        x->levB1 = 0;
        x->levA2 = 40;
        x->levB2 = 10;
        x->fixupgoals(t);
        t->settrades.add(x);
        t->alloctrades();
    }
    static int Tradeoffs(tradeset* t) {
        t->collecttrades(false);
        return t->settrades.GetItemsInContainer();
    }
    void Reset() {
        if (view) view->updates.clear();
        if (theCurrentDoc) theCurrentDoc->SetModifiedFlag(false);
    }
    // Runs the sheet on the measure; the script works on the page with the index and leaves
    // pressing OK to the helper unless it ended the sheet itself.
    // The messages the sheet is expected to show, in order, with their answers.
    using Asked = std::vector<std::pair<std::u16string, int>>;
    int Sheet(measure* m, int page, const std::function<void(CDialog&)>& script,
              const Asked& asked = {}) {
        user.RunSheet(u"Measure Properties", [&](CPropertySheet& s) {
            s.SetActivePage(page);
            script(*s.GetActivePage());
            if (!s.IsEnded()) s.PressButton(PSBTN_OK);
        });
        for (const auto& [text, answer] : asked)
            user.ExpectMessageBox(text, answer);
        return frame().EditObjectProperties(m, true);
    }
    std::u16string LevelText(alter* x, measure* m) {
        level* l = x->getlevel(m);
        char16_t* text = l ? l->strlev() : nullptr;
        std::u16string out = text ? text : u"";
        dllfree(text);
        return out;
    }
    void MakeLabelled(measure* m) {
        m->addLabels(&a()); // High, Medium, Low
        static_cast<labellevel*>(hatch->getlevel(m))->setstrlev(u"Medium");
    }

    measure* speed = nullptr;
    measure* price = nullptr;
    measure* comfort = nullptr; // in no tradeoff: the labels' tests change its scale
    alter* hatch = nullptr;
    alter* estate = nullptr;
};

// The Scale and Labels pages head themselves with the name as it is typed on the Name page:
// a page made before follows at once, one made after starts with it. OK applies the name.
TEST_F(MeasSheetTest, TheHeadingsFollowTheNameAsItIsTyped) {
    speed->setname(u"NEW MEASURE");
    std::vector<std::u16string> seen;
    user.RunSheet(u"Measure Properties", [&](CPropertySheet& s) {
        auto heading = [&s](int page) {
            s.SetActivePage(page);
            return s.GetActivePage()->GetDlgItemText(IDC_MEAS_LONG_NAME);
        };
        seen.push_back(heading(1));
        s.SetActivePage(0);
        auto* name = s.GetActivePage()->GetDlgItemAs<CEdit>(IDC_OBJECT_NAME);
        name->SetSel(0, -1);
        for (char16_t c : std::u16string_view(u"Top speed"))
            name->TypeChar(c);
        s.SetActivePage(1);
        seen.push_back(s.GetActivePage()->GetDlgItemText(IDC_MEAS_LONG_NAME));
        seen.push_back(heading(2));
        s.PressButton(PSBTN_OK);
    });
    frame().EditObjectProperties(speed, true);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"NEW MEASURE Measure", u"Top speed Measure",
                                                 u"Top speed Measure"}));
    EXPECT_EQ(speed->namestr(), u"Top speed");
}

// The Use Labels questions call the measure as the Name page holds it, typed but not yet
// applied, under the analysis's name display, as the pages' headings do; a question answered
// No changes nothing, and Cancel leaves the old name.
TEST_F(MeasSheetTest, TheUseLabelsQuestionsNameTheMeasureAsItIsTyped) {
    speed->setname(u"NEW MEASURE");
    speed->setid(u"M1");
    const struct {
        int display;
        bool labelled;
        const char16_t* asked;
        const char16_t* heading;
    } cases[] = {
        {IDC_NAMES_BY_NAME, false, u"Use labels for Fuel?", u"Fuel Measure"},
        {IDC_NAMES_BY_NAME, true, u"Delete labels for Fuel?", u"Fuel Measure"},
        {IDC_NAMES_BY_ID, false, u"Use labels for F1?", u"F1 Measure"},
        {IDC_NAMES_BY_ID_AND_NAME, false, u"Use labels for F1 Fuel?", u"F1 Fuel Measure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(base::toUtf8(c.asked));
        a().namedisplay = c.display;
        if (c.labelled && !speed->labelled) MakeLabelled(speed);
        if (!c.labelled && speed->labelled) speed->delLabels(&a());
        std::u16string heading;
        user.RunSheet(u"Measure Properties", [&](CPropertySheet& s) {
            Type(*s.GetActivePage(), IDC_OBJECT_NAME, u"Fuel");
            Type(*s.GetActivePage(), IDC_OBJECT_ID, u"F1");
            s.SetActivePage(1);
            heading = Text(*s.GetActivePage(), IDC_MEAS_LONG_NAME);
            s.GetActivePage()->ClickButton(IDC_MEAS_USE_LABELS);
            s.PressButton(PSBTN_CANCEL);
        });
        user.ExpectMessageBox(c.asked, IDNO);
        frame().EditObjectProperties(speed, true);
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(heading, c.heading);
        EXPECT_EQ(bool(speed->labelled), c.labelled) << "No changes nothing";
        EXPECT_EQ(speed->namestr(), u"NEW MEASURE");
        EXPECT_EQ(speed->idstr(), u"M1");
    }
}

TEST_F(MeasSheetTest, UnitsAloneKeepSufsAndTradeoffs) {
    suf* before = a().tset(1)->sufs.s(speed->index);
    before->status = 2;
    Sheet(speed, 1, [](CDialog& p) { Type(p, IDC_MEAS_UNITS, u"km/h"); });
    EXPECT_EQ(speed->units, u"km/h");
    EXPECT_EQ(a().tset(1)->sufs.s(speed->index)->status, 2);
    EXPECT_EQ(Tradeoffs(a().tset(0)), 1);
    EXPECT_EQ(Hints(), (std::vector<LPARAM>{2}));
}

TEST_F(MeasSheetTest, ARangeChangeReinitialisesEverySetsSuf) {
    // Straight SUFs: re-initialised without a word.
    a().tset(0)->sufs.s(speed->index)->status = 2;
    Sheet(speed, 1, [](CDialog& p) { Type(p, IDC_MEAS_MOST, u"120"); });
    EXPECT_DOUBLE_EQ(speed->rangehigh, 120);
    EXPECT_EQ(a().tset(0)->sufs.s(speed->index)->status, 0);
    EXPECT_EQ(Hints(), (std::vector<LPARAM>{12, 12, 2}));
    EXPECT_EQ(Tradeoffs(a().tset(0)), 1);
    // One curved SUF in one set: one message.
    a().tset(1)->sufs.s(speed->index)->ranges.sr(0)->c = 0.5;
    Sheet(speed, 1, [](CDialog& p) { Type(p, IDC_MEAS_LEAST, u"20"); },
          {{u"SUFs for Speed have been initialized due to changed range", IDOK}});
    EXPECT_DOUBLE_EQ(speed->rangelow, 20);
    EXPECT_EQ(a().tset(1)->sufs.s(speed->index)->ranges.sr(0)->c, 0.0);
}

TEST_F(MeasSheetTest, MostBelowLeastTurnsTheDirectionAndDropsItsTradeoffs) {
    ASSERT_EQ(Tradeoffs(a().tset(0)), 1);
    Sheet(speed, 1, [](CDialog& p) {
        Type(p, IDC_MEAS_MOST, u"5");
        Type(p, IDC_MEAS_LEAST, u"50");
    });
    EXPECT_FALSE(speed->morebetter);
    EXPECT_DOUBLE_EQ(speed->rangelow, 5);
    EXPECT_DOUBLE_EQ(speed->rangehigh, 50);
    for (int i = 0; i < a().numtradesets(); ++i) EXPECT_EQ(Tradeoffs(a().tset(i)), 0) << i;
}

// Blank range ends keep the range; blank cutoffs mean none; equal ends and bad numbers are
// refused with the old values kept.
TEST_F(MeasSheetTest, NumberFieldsKeepOrClearAsTheyShould) {
    speed->uppercut = 90;
    speed->lowercut = 10;
    // An emptied range end is no number: it keeps its value, with the data-entry message.
    Sheet(speed, 1,
          [](CDialog& p) {
              Type(p, IDC_MEAS_MOST, u"");
              Type(p, IDC_MEAS_LEAST, u" ");
              Type(p, IDC_MEAS_UPPER_CUTOFF, u"");
              Type(p, IDC_MEAS_LOWER_CUTOFF, u"none");
          },
          {{u"Data entry error.  Old value kept", IDOK},
           {u"Data entry error.  Old value kept", IDOK}});
    EXPECT_DOUBLE_EQ(speed->rangelow, 0);
    EXPECT_DOUBLE_EQ(speed->rangehigh, 100);
    EXPECT_TRUE(speed->morebetter);
    EXPECT_EQ(speed->uppercut, 1e99);
    EXPECT_EQ(speed->lowercut, -1e99);

    Sheet(speed, 1,
          [](CDialog& p) {
              Type(p, IDC_MEAS_MOST, u"inf");
              Type(p, IDC_MEAS_LEAST, u"100");
              Type(p, IDC_MEAS_UPPER_CUTOFF, u"1e400");
          },
          {{u"Data entry error.  Old value kept", IDOK},
           {u"Range can't be zero. Keeping old range.", IDOK},
           {u"Data entry error.  Old value kept", IDOK}});
    EXPECT_DOUBLE_EQ(speed->rangehigh, 100);
    EXPECT_EQ(speed->uppercut, 1e99);
}

TEST_F(MeasSheetTest, UseLabelsActsAtOnceBothWays) {
    category* c = makecategory(comfort, &a());
    a().addcat(c);
    ASSERT_EQ(comfort->numcats(), 1);
    comfort->units = u"new units";
    user.RunSheet(u"Measure Properties", [&](CPropertySheet& s) {
        s.SetActivePage(2);
        s.GetActivePage()->ClickButton(IDC_MEAS_USE_LABELS);
        EXPECT_EQ(Text(*s.GetActivePage(), IDC_MEAS_LABELS), u"High\r\nMedium\r\nLow");
        EXPECT_EQ(Text(*s.GetActivePage(), IDC_MEAS_SCALE_BY_LABELS), u"Scale defined by labels");
        s.PressButton(PSBTN_CANCEL); // the change stays
    });
    user.ExpectMessageBox(u"Use labels for Comfort?  Categories will be deleted!", IDYES);
    frame().EditObjectProperties(comfort, true);
    EXPECT_TRUE(comfort->labelled);
    EXPECT_EQ(comfort->numcats(), 0);
    EXPECT_EQ(comfort->units, u"labels");
    EXPECT_EQ(LevelText(hatch, comfort), u"Low");
    EXPECT_EQ(a().tset(1)->sufs.s(comfort->index)->isA(), cid::directsuf);

    static_cast<labellevel*>(hatch->getlevel(comfort))->setstrlev(u"Medium");
    Sheet(comfort, 1, [](CDialog& p) { p.ClickButton(IDC_MEAS_USE_LABELS); },
          {{u"Delete labels for Comfort?", IDYES}});
    EXPECT_FALSE(comfort->labelled);
    EXPECT_EQ(comfort->flagmode, 0);
    EXPECT_EQ(hatch->getlev(comfort), 2.0);
    EXPECT_EQ(estate->getlev(comfort), 3.0);
    EXPECT_EQ(a().tset(0)->sufs.s(comfort->index)->isA(), cid::suf);
    EXPECT_EQ(comfort->units, u"new units");
}

TEST_F(MeasSheetTest, RenamingALabelInPlaceCarriesAlternativesAndUtilities) {
    MakeLabelled(comfort);
    auto* direct = static_cast<directsuf*>(a().tset(0)->sufs.s(comfort->index));
    direct->status = 2;
    direct->utils.n(1)->set(0.4);
    estate->setlevel(comfort, makelprob(comfort, estate, u"Medium"));
    Sheet(comfort, 2, [](CDialog& p) { Type(p, IDC_MEAS_LABELS, u"High\r\nAverage  \r\n\r\nLow"); },
          {{u"Initialize label probabilities?", IDYES}});
    EXPECT_EQ(editing::JoinLabels(*comfort), u"High\r\nAverage\r\nLow");
    EXPECT_EQ(LevelText(hatch, comfort), u"Average");
    EXPECT_EQ(estate->getlevel(comfort)->isA(), cid::labellevel);
    EXPECT_DOUBLE_EQ(direct->u(u"Average"), 0.4);

    // An added label: alternatives keep theirs, the new one is worth 0.
    Sheet(comfort, 2,
          [](CDialog& p) { Type(p, IDC_MEAS_LABELS, u"High\r\nAverage\r\nLow\r\nPoor"); });
    EXPECT_EQ(LevelText(hatch, comfort), u"Average");
    EXPECT_DOUBLE_EQ(direct->u(u"Poor"), 0.0);
    EXPECT_DOUBLE_EQ(comfort->rangehigh, 4);
}

TEST_F(MeasSheetTest, LabelEditsThatCannotBeTakenAreRefused) {
    MakeLabelled(comfort);
    struct Case {
        std::u16string box;
        std::u16string message;
    } cases[] = {
        {u"\r\n  \r\n", u"A Measure with labels needs at least one label. Labels kept."},
        {u"High\r\nLow\r\nHigh", u"The label \"High\" is listed twice. Labels kept."},
    };
    for (const Case& c : cases) {
        Sheet(comfort, 2, [&](CDialog& p) { Type(p, IDC_MEAS_LABELS, c.box); },
              {{c.message, IDOK}});
        EXPECT_EQ(editing::JoinLabels(*comfort), u"High\r\nMedium\r\nLow");
        EXPECT_EQ(LevelText(hatch, comfort), u"Medium");
    }
    // Restored to what it showed: unchanged, so nothing is asked.
    estate->setlevel(comfort, makelprob(comfort, estate, u"Low"));
    Sheet(comfort, 2, [](CDialog& p) {
        Type(p, IDC_MEAS_LABELS, u"Fast");
        Type(p, IDC_MEAS_LABELS, u"High\r\nMedium\r\nLow");
    });
    EXPECT_EQ(estate->getlevel(comfort)->isA(), cid::lprob);
}

TEST_F(MeasSheetTest, ViewOnlyStoresNothing) {
    user.RunSheet(u"Measure Properties", [&](CPropertySheet& s) {
        EXPECT_FALSE(s.IsOKEnabled());
        Type(*s.GetActivePage(), IDC_OBJECT_COMMENTS, u"typed");
        s.SetActivePage(1);
        EXPECT_FALSE(s.GetActivePage()->GetDlgItem(IDC_MEAS_USE_LABELS)->IsWindowEnabled());
        EXPECT_FALSE(s.GetActivePage()->GetDlgItem(IDC_MEAS_MOST)->IsWindowEnabled());
        s.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(frame().EditObjectProperties(speed, false), IDCANCEL);
    EXPECT_EQ(speed->comments, u"");
}

} // namespace
