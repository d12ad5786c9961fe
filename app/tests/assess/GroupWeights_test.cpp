// A weighting question of the overall goal put to the group gives every respondent the weights
// of his own answer: selected, he ranks the alternatives by them, the group summary sets the
// respondents apart, and selecting respondents and coming back leaves the stored answers as
// they were. Over SMART swings, SMARTER places and AHP ratios answered in their windows, and a
// tradeoff level answered by the group. The expected utilities are worked out apart from the
// program by group_weights.py beside this file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/assess/AHPSpread.h"
#include "app/assess/QZSmart.h"
#include "app/assess/SmarterAss.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/DialogRegistry.h"
#include "app/tests/assess/WeightWindows.h"
#include "app/views/PrefSetMatrix.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/prefs/ahparray.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/grptrade.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/trade.h"
#include "platform/core/CDialog.h"
#include "platform/core/CListBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/tests/TestSupport.h"

namespace {

using assesstest::WeightWindows;

// The group's answers in the order consensus, Ann, Ben, Cleo, Dev.
using Answers = std::vector<double>;

// The group's answers as the question's closing dialog gives them: every respondent's, the
// consensus settled on and the average. Here the question is not put through the group question
// window: its answers are the test's.
grpnum* GroupAnswers(const Answers& answers) {
    grpnum* g = makegrpnum(answers[0], 0, theAnalysis);
    const int slots = grpnum::firstrespondent + static_cast<int>(answers.size()) - 1;
    g->setnum(slots, respcode::grow);
    for (std::size_t r = 1; r < answers.size(); ++r) {
        const int slot = grpnum::firstrespondent + static_cast<int>(r) - 1;
        g->set(answers[r], slot);
        g->setass(true, slot);
    }
    g->mean();
    g->set(answers[0], grpnum::consensus);
    g->setass(true, grpnum::consensus);
    g->setnum(grpnum::consensus, respcode::select);
    return g;
}

class AnsweredQuestion : public GroupQuestion {
public:
    AnsweredQuestion(const QuestionRequest& r, const Answers& answers)
        : owner_(r.owner), answers_(GroupAnswers(answers)) {}
    bool Ask() override { return false; }
    int Close() override { return IDOK; }
    void SetWindow(CView*) override {}
    CView* Owner() const override { return owner_; }
    number* AnswerNumber() override { return answers_.get(); }

private:
    CView* owner_;
    std::unique_ptr<number> answers_;
};

// Each alternative's overall utility (Family estate, Compact hatchback, Hybrid saloon), per
// respondent in the order consensus, Ann, Ben, Cleo, Dev; and the sample standard deviation of
// each over the four respondents.
struct Expected {
    std::vector<std::vector<double>> utilities;
    std::vector<double> deviations;
};

const char16_t* const kRespondents[] = {u"Consensus", u"Ann", u"Ben", u"Cleo", u"Dev"};
const char16_t* const kCars[] = {u"Family estate", u"Compact hatchback", u"Hybrid saloon"};

// One group number's state, to the bit.
struct NumberState {
    double value;
    std::vector<double> slots;
    std::vector<int> assessed;
    bool operator==(const NumberState&) const = default;
};

class GroupWeights : public WeightWindows {
protected:
    // team-choice's group set, showing the consensus, is current.
    void Open() {
        if (!started) Start();
        started = true;
        OpenExample("team-choice.qzn");
        theAnalysis->setcurtrades(theAnalysis->tsets.getstrindex(u"Pool car team"), true);
        set = theAnalysis->curtrades();
        ASSERT_EQ(set->grpsize(), 6);
        ASSERT_EQ(set->curmem, 0);
        overall = Goal(u"OVERALL");
    }
    int Member(const char16_t* name) {
        muf* m = overall->muffor(set);
        for (int k = 0; k < m->members.GetItemsInContainer(); ++k)
            if (std::u16string(m->members.mem(k)->name()) == name) return k;
        throw std::runtime_error("no such member");
    }
    // Begin Group Assessment on what the window has chosen, the group answers, End.
    void PutToTheGroup(const Answers& answers) {
        {
            ScopedQuestionFactory factory([&answers](const QuestionRequest& r) {
                return std::make_unique<AnsweredQuestion>(r, answers);
            });
            ASSERT_TRUE(Command(ID_BEGIN_GROUP));
        }
        ASSERT_TRUE(Command(ID_END_GROUP));
    }
    void DoneAndOK() {
        ASSERT_TRUE(Command(DirectAssWin::kDone));
        ASSERT_TRUE(Command(DirectAssWin::kOK));
        platform::PumpMessages();
    }
    // The way the user selects a respondent: Select/Change Preference Sets.
    void Select(const char16_t* who) {
        user.RunDialog(IDD_SELECT_PREFSETS, [who](CDialog& d) {
            auto& members = *d.GetDlgItemAs<CListBox>(IDC_PREFSETS_MEMBERS);
            members.UserSelect(members.FindStringExact(-1, who));
            d.ClickButton(IDOK);
        });
        theMainFrame->SendMessage(WM_COMMAND, ID_SELECT_PREFSETS, 0);
        platform::PumpMessages();
    }
    // What a ranking opened now shows.
    std::vector<double> Ranking() {
        set->calcws();
        std::vector<double> u;
        for (const char16_t* car : kCars)
            u.push_back(
                overall->u(theAnalysis->a(theAnalysis->alts.getstrindex(car)), nullptr, nullptr));
        return u;
    }
    PrefSetMatrix& GroupSummary() {
        user.RunDialog(IDD_PREFSET_MATRIX, [](CDialog& d) {
            auto& members = *d.GetDlgItemAs<CListBox>(IDC_PREFSET_MATRIX_MEMBERS);
            members.UserSelect(members.FindStringExact(-1, u"OVERALL"));
            d.ClickButton(IDOK);
        });
        theMainFrame->SendMessage(WM_COMMAND, ID_GROUP_SUMMARY, 0);
        platform::PumpMessages();
        auto* opened = dynamic_cast<PrefSetMatrix*>(theMainFrame->lastView);
        if (!opened) throw std::runtime_error("no group summary opened");
        return *opened;
    }
    std::vector<NumberState> StoredWeights() {
        std::vector<NumberState> states;
        nvect& w = overall->muffor(set)->weights;
        for (int k = 0; k < w.GetItemsInContainer(); ++k) {
            NumberState s{w.n(k)->value, {}, {}};
            if (auto* g = dynamic_cast<grpnum*>(w.n(k))) {
                for (int i = 0; i < g->slotvals.GetItemsInContainer(); ++i)
                    s.slots.push_back(g->slotvals.d(i));
                for (int i = 0; i < g->assessed.GetItemsInContainer(); ++i)
                    s.assessed.push_back(g->assessed.i(i));
            }
            states.push_back(s);
        }
        return states;
    }

public:
    // ---- the four ways the question is put ----

    // Price 100 and Comfort 60 typed, Boot space's swing answered.
    void AskSmart(const Answers& answers) {
        MufOfKind(overall, cid::smartmuf);
        QZSmart& w = OpenWeights<QZSmart>(overall, 0);
        // The start-up picture would take the first key.
        if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
        auto box = [&w](int member) -> QZEdit& {
            for (int row = 0; row < w.Rows(); ++row)
                if (w.MemberOfRow(row) == member) return *w.edits[static_cast<std::size_t>(row)];
            throw std::runtime_error("no row for the member");
        };
        // Each box is clicked into, typed into and left for the next, as the user does.
        for (auto [member, swing] : {std::pair{u"Price", u"100"}, std::pair{u"Comfort", u"60"}}) {
            box(Member(member)).SetFocus();
            platform::PumpMessages();
            platform::testing::TypeOver(box(Member(member)), swing);
        }
        box(Member(u"Boot space")).SetFocus();
        platform::PumpMessages();
        ASSERT_EQ(w.swings->d(Member(u"Price")), 100);
        ASSERT_EQ(w.swings->d(Member(u"Comfort")), 60);
        PutToTheGroup(answers);
        ASSERT_TRUE(w.swings->isgrp(Member(u"Boot space")));
        DoneAndOK();
    }
    // Price first, Comfort second, Boot space's place answered.
    void AskSmarter(const Answers& answers) {
        MufOfKind(overall, cid::smartermuf);
        SmarterAss& w = OpenWeights<SmarterAss>(overall, 1);
        for (int row = 0; row < w.n; ++row) {
            const int k = w.MemberOfRow(row);
            if (k == Member(u"Price")) ASSERT_EQ(w.OrderNumber(row), 1);
            if (k == Member(u"Comfort")) ASSERT_EQ(w.OrderNumber(row), 2);
            if (k == Member(u"Boot space")) w.SelectRow(row);
        }
        PutToTheGroup(answers);
        DoneAndOK();
    }
    // Price over Comfort 2, Comfort over Boot space 1.5, Price over Boot space answered.
    void AskAhp(const Answers& answers) {
        auto* m = static_cast<ahpmuf*>(MufOfKind(overall, cid::ahpmuf));
        m->allowreps = 0;
        AHPSpread& w = OpenWeights<AHPSpread>(overall, 6);
        const int price = Member(u"Price"), comfort = Member(u"Comfort"),
                  boot = Member(u"Boot space");
        ASSERT_TRUE(w.SetRatio(2, price, comfort, true));
        ASSERT_TRUE(w.SetRatio(1.5, comfort, boot, true));
        int priceAt = -1, bootAt = -1;
        for (int p = 0; p < w.n; ++p) {
            if (w.ItemAt(p) == price) priceAt = p;
            if (w.ItemAt(p) == boot) bootAt = p;
        }
        ASSERT_TRUE(w.grid.GotoCell(bootAt, priceAt));
        PutToTheGroup(answers);
        ASSERT_TRUE(w.PairIsGroup(price, boot));
        ASSERT_TRUE(Command(ID_AHP_DONE));
        platform::PumpMessages();
    }
    // The set's tradeoff (Price 40000, Comfort Excellent) against (Price B, Comfort Poor),
    // with B answered by the group, as the tradeoff window leaves it to the set.
    void AskTradeoff(const Answers& answers) {
        set->collecttrades(false);
        for (int i = 0; i < set->settrades.GetItemsInContainer(); ++i) {
            trade* t = set->settrades.tr(i);
            if (t->mem2 != overall->muffor(set)->members.mem(Member(u"Comfort"))) {
                // The other tradeoff the expected weights assume.
                ASSERT_EQ(t->levA1, 40000);
                ASSERT_EQ(t->levB1, 30000);
                continue;
            }
            ASSERT_EQ(t->levA1, 40000);
            std::unique_ptr<grpnum> group(GroupAnswers(answers));
            set->settrades.set(makegrptrade(t, group.get(), grptrade::replaceB1), i);
        }
        set->alloctrades();
        set->setnum(set->curmem, respcode::select);
        theAnalysis->wtsstale = true;
        set->calcws();
    }

protected:
    bool started = false;
    tradeset* set = nullptr;
    goal* overall = nullptr;
};

TEST_F(GroupWeights, EachRespondentRanksByTheWeightsOfHisOwnAnswer) {
    struct Case {
        const char* method;
        void (GroupWeights::*ask)(const Answers&);
        Answers answers;
        double tolerance;
        Expected expected;
    } cases[] = {
        {"SMART swing of Boot space",
         &GroupWeights::AskSmart,
         {26.25, 30, 20, 45, 10},
         1e-12,
         {{{0.571812080536913, 0.601342281879195, 0.465771812080537},
           {0.579699248120301, 0.593984962406015, 0.466165413533835},
           {0.557936507936508, 0.614285714285714, 0.465079365079365},
           {0.608362369337979, 0.567247386759582, 0.467595818815331},
           {0.533613445378151, 0.636974789915966, 0.463865546218487}},
          {0.031807851619903, 0.029671047768278, 0.001587340004064}}},
        {"SMARTER place of Boot space",
         &GroupWeights::AskSmarter,
         {3, 3, 2, 1, 3},
         1e-12,
         {{{0.536269841269841, 0.637619047619048, 0.417301587301587},
           {0.536269841269841, 0.637619047619048, 0.417301587301587},
           {0.526904761904762, 0.651428571428571, 0.340952380952381},
           {0.679761904761905, 0.503571428571429, 0.427380952380952},
           {0.536269841269841, 0.637619047619048, 0.417301587301587}},
          {0.073439691877019, 0.069630374678393, 0.040136732739783}}},
        // The priorities are found by repeated squaring until a step changes them by 1e-4 at
        // most, which leaves them some 1e-8 from the eigenvector.
        {"AHP ratio of Price over Boot space",
         &GroupWeights::AskAhp,
         {3, 2, 4, 1, 6},
         1e-7,
         {{{0.577532467532468, 0.597922077922078, 0.437402597402597},
           {0.604026553950500, 0.571775193006668, 0.460151603774193},
           {0.559723703982327, 0.615578134283005, 0.420904609488394},
           {0.652061971902547, 0.524721394049381, 0.496130535337521},
           {0.536224183744166, 0.638980201918499, 0.397578491278191}},
          {0.051124261720898, 0.050420688606612, 0.043460477815321}}},
        {"tradeoff level of Price",
         &GroupWeights::AskTradeoff,
         {24000, 24000, 27000, 25000, 20000},
         1e-12,
         {{{0.602240896358543, 0.572268907563025, 0.477591036414566},
           {0.602240896358543, 0.572268907563025, 0.477591036414566},
           {0.593005952380952, 0.583035714285714, 0.444940476190476},
           {0.599285714285714, 0.575714285714286, 0.467142857142857},
           {0.612987012987013, 0.559740259740260, 0.515584415584416}},
          {0.008346157262334, 0.009730590931441, 0.029508214775834}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Open();
        (this->*c.ask)(c.answers);
        if (HasFatalFailure()) return;
        const std::vector<NumberState> stored = StoredWeights();
        for (int r = 4; r >= 0; --r) {
            Select(kRespondents[r]);
            ASSERT_EQ(set->curmem, r == 0 ? 0 : grpnum::firstrespondent + r - 1);
            const std::vector<double> u = Ranking();
            for (std::size_t i = 0; i < u.size(); ++i)
                EXPECT_NEAR(u[i], c.expected.utilities[r][i], c.tolerance)
                    << base::toUtf8(kRespondents[r]) << ", " << base::toUtf8(kCars[i]);
        }
        EXPECT_TRUE(StoredWeights() == stored)
            << "selecting the respondents and coming back changed the stored weights";

        PrefSetMatrix& summary = GroupSummary();
        ASSERT_EQ(summary.entries, (std::vector<int>{2, 3, 4, 5}));
        for (int row = 0; row < summary.grid.GetNumberRows(); ++row) {
            const std::u16string car(summary.grid.CellText(-1, row));
            int i = 0;
            while (i < 3 && car != kCars[i])
                ++i;
            ASSERT_LT(i, 3) << base::toUtf8(car);
            const int x = theAnalysis->alts.getstrindex(kCars[i]);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(summary.values[x][k], c.expected.utilities[k + 1][i], c.tolerance)
                    << base::toUtf8(kRespondents[k + 1]) << ", " << base::toUtf8(car);
            EXPECT_EQ(summary.grid.CellText(5, row),
                      PrefSetMatrix::DeviationText(c.expected.deviations[i], theAnalysis))
                << base::toUtf8(car);
        }
        EXPECT_EQ(set->curmem, 0) << "the summary shows the respondent it found again";
    }
}

} // namespace
