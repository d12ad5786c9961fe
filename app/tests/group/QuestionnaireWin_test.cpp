// The printable questionnaire: the pairwise form's rows and scale from a stand-in comparison
// sheet, and a snapshot of an assessment view that outlives its source; then the same over the
// real AHP comparison sheet and SMARTER rank window of car-purchase.qzn.
#include "app/group/QuestionnaireWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/assess/AHPSpread.h"
#include "app/assess/QZSmart.h"
#include "app/assess/SmarterAss.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/assess/WeightWindows.h"
#include "app/tests/views/ViewHarness.h"
#include "app/views/CQZNAssess.h"
#include "base/text.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/namedarr.h"
#include "model/core/strvect.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/ahpsuf.h"

namespace {

// The pairwise comparison sheet as the questionnaire reads it.
class StandInAhp : public CMavQZNView, public PairwiseQuestionnaireSource {
public:
    StandInAhp() { title = u"Pairwise"; }
    void BuildPicture() override {}
    namedclass* AssessedObject() override { return assessed; }
    // Hands out the sheet's own member, so the pointer is good only while the sheet is open. A
    // form that has to outlive the sheet must have copied what it needs by then.
    namedarr* ComparedElements() override { return &elements; }
    bool ComparesLabels() const override { return labels; }
    namedclass* assessed = nullptr;
    namedarr elements;
    bool labels = false;
};

class StandInRanks : public CQZNAssess, public RankOrderQuestionnaireSource {
public:
    void BuildPicture() override { AddTextLabel(10, 10, 20, u"Rank the measures"); }
    // Makes a new list on each call and gives it to the caller, which is why the tests put the
    // result of GetTextLines in a unique_ptr.
    strvect* GetTextLines() override {
        auto* lines = new strvect;
        lines->add(u"ranks");
        return lines;
    }
};

class Questionnaire : public viewtest::ViewHarness {
protected:
    void SetUp() override {
        Start({{990, viewtest::ViewOf<StandInAhp>()}, {991, viewtest::ViewOf<StandInRanks>()}});
    }
    // Texts of the picture's labels at x (left edge or alignment point), top to bottom.
    static std::vector<std::u16string> Column(QuestionnaireWin& w, int y0) {
        // Labels are taken in the order the picture holds them and only their top edge is tested
        // against y0. Nothing is sorted, so the expected lists below depend on the order in which
        // the form adds its labels.
        std::vector<std::pair<int, std::u16string>> found;
        for (int i = 0; i < w.picture->Count(); ++i)
            if (auto* l = dynamic_cast<pxg::TLabel*>(w.picture->At(i)); l && l->Top() >= y0)
                found.emplace_back(l->Left(), l->GetText());
        std::vector<std::u16string> out;
        for (auto& [x, text] : found)
            out.push_back(text);
        return out;
    }
};

TEST_F(Questionnaire, FourElementsGiveSixRows) {
    auto& ahp = Open<StandInAhp>(990);
    ahp.assessed = theAnalysis->g(0);
    // Set before the elements are added: the measures are made in the analysis, and this list only
    // refers to them, so it must not delete them when the sheet goes.
    ahp.elements.SetOwnsElements(false);
    for (const char16_t* n : {u"A", u"B", u"C", u"D"}) {
        measure* m = shelltest::AddMeasure(*theAnalysis, n);
        ahp.elements.Add(m);
    }
    theMainFrame->OpenQuestionnaireForAhp(&ahp);
    platform::PumpMessages();
    auto* w = dynamic_cast<QuestionnaireWin*>(theMainFrame->lastView);
    ASSERT_NE(w, nullptr);
    // Four elements make 4 * 3 / 2 = 6 pairs of two labels each, hence 12 texts. The limit of 110
    // leaves out the labels above the rows, such as the heading.
    EXPECT_EQ(Column(*w, 110), (std::vector<std::u16string>{u"A", u"B", u"A", u"C", u"A", u"D",
                                                            u"B", u"C", u"B", u"D", u"C", u"D"}));
    // Closing the sheet leaves the form as it was; a rebuild keeps it.
    ahp.GetParentFrame()->SendMessage(WM_CLOSE);
    // The close has to be finished before the rebuild, or the form could still read from the
    // sheet. From here on ahp must not be used.
    platform::PumpMessages();
    w->Rebuild();
    EXPECT_EQ(Column(*w, 110).size(), 12u);
}

TEST_F(Questionnaire, RankOrderSnapshotSavesItsLinesWhileTheViewIsOpen) {
    auto& ranks = Open<StandInRanks>(991);
    // Draws the label before the questionnaire is opened, so that there is a picture to take a
    // snapshot of.
    ranks.Rebuild();
    theMainFrame->OpenQuestionnaire(&ranks);
    platform::PumpMessages();
    auto* w = dynamic_cast<QuestionnaireWin*>(theMainFrame->lastView);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Column(*w, 0), (std::vector<std::u16string>{u"Rank the measures"}));
    EXPECT_TRUE(w->textOutput);
    std::unique_ptr<strvect> lines(w->GetTextLines());
    EXPECT_EQ(lines->GetItemsInContainer(), 1);
    ranks.GetParentFrame()->SendMessage(WM_CLOSE);
    platform::PumpMessages();
    // With the source gone the call still returns a list, an empty one and not null, so a caller
    // can count its items without a check.
    lines.reset(w->GetTextLines());
    EXPECT_EQ(lines->GetItemsInContainer(), 0);
    EXPECT_FALSE(w->textOutput);
    w->Rebuild();
    EXPECT_EQ(Column(*w, 0), (std::vector<std::u16string>{u"Rank the measures"}));
}

// The questionnaire over the windows it is opened from in the program.
class RealSources : public assesstest::WeightWindows {
protected:
    void SetUp() override { Begin(); }
    // The labels of the questionnaire's picture below y0, in drawing order.
    static std::vector<std::u16string> Texts(QuestionnaireWin& w, int y0) {
        std::vector<std::u16string> out;
        for (int i = 0; i < w.picture->Count(); ++i)
            if (auto* l = dynamic_cast<pxg::TLabel*>(w.picture->At(i)); l && l->Top() >= y0)
                out.push_back(l->GetText());
        return out;
    }
    // Builds the expected rows: each item with every later one, so a pair appears once and in list
    // order. A, B, C gives A B, A C, B C as six texts. Writing i + 1 < size instead of subtracting
    // from the size keeps the loop right for an empty list.
    static std::vector<std::u16string> Pairs(const std::vector<std::u16string>& items) {
        std::vector<std::u16string> out;
        for (std::size_t i = 0; i + 1 < items.size(); ++i)
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                out.push_back(items[i]);
                out.push_back(items[j]);
            }
        return out;
    }
    // Finds the window that was opened last, after the pending messages have run, and points the
    // fixture's view and frameWnd at it. It throws because it returns a reference and gtest's
    // ASSERT macros need a void function; a window of another type than View also ends the test
    // here.
    template <class View> View& Active() {
        platform::PumpMessages();
        auto* w = dynamic_cast<View*>(frame().lastView);
        if (!w) throw std::runtime_error("the window did not open");
        view = w;
        frameWnd = w->GetParentFrame();
        return *w;
    }
    // The questionnaire command of the window that is active now.
    QuestionnaireWin& AskQuestionnaire() {
        // The command goes to the window opened before, so the source must be the active one when
        // this is called. Afterwards the questionnaire is the active window.
        if (!Command(ID_QUESTIONNAIRE)) throw std::runtime_error("Questionnaire is greyed");
        return Active<QuestionnaireWin>();
    }
    // The reference passed in is dead once this returns, so whatever a test wants to compare later
    // has to be copied first.
    static void Close(CView& v) {
        v.GetParentFrame()->SendMessage(WM_CLOSE);
        platform::PumpMessages();
    }
};

TEST_F(RealSources, TheComparisonSheetOfAGoalGivesARowPerPairOfItsMembers) {
    goal* overall = Goal(u"OVERALL");
    MufOfKind(overall, cid::ahpmuf);
    frame().HideWeightsPane();
    theAnalysis->setcurgoal(overall->index);
    // The current goal and the state are set before the call, which takes no arguments and so has
    // to find both in the analysis.
    theAnalysis->assessstate = 6;
    frame().ContinueWeightAssessment();
    AHPSpread& ahp = Active<AHPSpread>();
    ASSERT_NE(ahp.items, nullptr);
    // The names are copied into strings of their own because they are compared once more after the
    // sheet has closed.
    std::vector<std::u16string> members;
    for (int i = 0; i < ahp.items->GetItemsInContainer(); ++i)
        members.push_back(ahp.items->nc(i)->name());
    // Two members would make a single pair, which could not show a wrong pairing order; three make
    // the rows A B, A C, B C.
    ASSERT_GE(members.size(), 3u);

    QuestionnaireWin& q = AskQuestionnaire();
    EXPECT_FALSE(q.comparesLabels);
    EXPECT_EQ(q.title, u"Questionnaire: " + ahp.title);
    const std::vector<std::u16string> texts = Texts(q, 0);
    ASSERT_FALSE(texts.empty());
    // The heading is the first label drawn and uses the long name of the goal, whereas the rows
    // below it use the members' short names.
    EXPECT_EQ(texts.front(),
              std::u16string(u"Compare the following based on the ") + overall->longname());
    EXPECT_EQ(Texts(q, 110), Pairs(members));
    EXPECT_FALSE(Enabled(ID_SAVE_AS_TEXT)) << "a pairwise form has no text of its own";

    // Once the sheet has gone the form stays as it was drawn.
    Close(ahp);
    q.Rebuild();
    EXPECT_EQ(Texts(q, 110), Pairs(members));
}

TEST_F(RealSources, TheComparisonSheetOfALabelledMeasureListsItsLabels) {
    measure* comfort = theAnalysis->m(theAnalysis->measures.getstrindex(u"Comfort"));
    ASSERT_TRUE(comfort && comfort->labelled);
    auto* s = makeahplabsuf(comfort);
    // The label function takes the measure's place in the current trade set before the assessment
    // starts, so that the sheet which opens compares the labels.
    theAnalysis->curtrades()->sufs.set(s, comfort->index);
    theAnalysis->setcurmeas(comfort->index);
    theUserChoice = 3;
    theAnalysis->assessstate = 8;
    frame().AssessCurrentSuf();
    // The result is not needed but the call is: it checks that the comparison sheet opened and
    // makes it the window that the questionnaire command is sent to.
    Active<AHPSpread>();
    std::vector<std::u16string> labels;
    for (int i = 0; i < comfort->numlabels(); ++i)
        labels.push_back(comfort->labels->str(i));

    QuestionnaireWin& q = AskQuestionnaire();
    EXPECT_TRUE(q.comparesLabels);
    EXPECT_EQ(Texts(q, 0).front(),
              std::u16string(u"Compare the following based on the ") + comfort->longname());
    EXPECT_EQ(Texts(q, 110), Pairs(labels));
}

TEST_F(RealSources, TheRankWindowsQuestionnaireSavesItsLinesWhileItIsOpen) {
    goal* overall = Goal(u"OVERALL");
    MufOfKind(overall, cid::smartermuf);
    SmarterAss& ranks = OpenWeights<SmarterAss>(overall, 1);
    // The rank window's own lines, taken while it is open, are what the questionnaire's lines are
    // measured against.
    std::unique_ptr<strvect> own(ranks.GetTextLines());

    QuestionnaireWin& q = AskQuestionnaire();
    EXPECT_EQ(q.title, u"Questionnaire: " + ranks.title);
    EXPECT_TRUE(q.textOutput) << "Save as Text is on";
    std::unique_ptr<strvect> lines(q.GetTextLines());
    // Stops the test when the counts differ, since the loop below reads both lists with one index.
    ASSERT_EQ(lines->GetItemsInContainer(), own->GetItemsInContainer());
    for (int i = 0; i < own->GetItemsInContainer(); ++i)
        EXPECT_EQ(std::u16string(lines->str(i)), std::u16string(own->str(i)));
    // Counted while the source is still open, so that the rebuild after closing can be held
    // against it.
    const std::size_t drawn = Texts(q, 0).size();
    EXPECT_GT(drawn, 0u);

    Close(ranks);
    lines.reset(q.GetTextLines());
    EXPECT_EQ(lines->GetItemsInContainer(), 0);
    EXPECT_FALSE(q.textOutput) << "Save as Text is off";
    q.Rebuild();
    EXPECT_EQ(Texts(q, 0).size(), drawn) << "the snapshot outlives its source";
}

// The graphics of the picture and of the pictures in it; the labels' texts.
int SheetGraphicsIn(const pxg::TPicture& p, std::vector<std::u16string>* texts = nullptr) {
    int count = 0;
    for (int i = 0; i < p.Count(); ++i) {
        if (auto* inner = dynamic_cast<pxg::TPicture*>(p.At(i))) {
            // Inner pictures are entered and not counted themselves: a picture with one label and
            // an inner picture of two lines counts 3.
            count += SheetGraphicsIn(*inner, texts);
            continue;
        }
        ++count;
        if (auto* l = dynamic_cast<pxg::TLabel*>(p.At(i)); l && texts)
            texts->push_back(l->GetText());
    }
    return count;
}

// What the swing and rank windows draw for paper alone (the scales beside the swing bars, the
// rank order's table of members) is on their questionnaires.
TEST_F(RealSources, TheQuestionPictureIsOnTheSheet) {
    goal* overall = Goal(u"OVERALL");
    MufOfKind(overall, cid::smartermuf);
    SmarterAss& ranks = OpenWeights<SmarterAss>(overall, 1);
    // An empty auxiliary picture would leave nothing drawn for paper alone, and the search for its
    // texts would prove nothing.
    ASSERT_GT(ranks.auxiliary->Count(), 0);
    std::vector<std::u16string> texts;
    SheetGraphicsIn(*AskQuestionnaire().picture, &texts);
    std::vector<std::u16string> wanted = {u"Order", u"Name", u"Least Preferred", u"Most Preferred",
                                          u"Units"};
    for (int k = 0; k < overall->members.GetItemsInContainer(); ++k)
        wanted.push_back(overall->members.mem(k)->longname());
    // Looks only for presence, so the order of the texts and further labels on the sheet do not
    // matter.
    for (const std::u16string& text : wanted)
        EXPECT_TRUE(std::find(texts.begin(), texts.end(), text) != texts.end())
            << base::toUtf8(text);
    Close(ranks);

    MufOfKind(overall, cid::smartmuf);
    QZSmart& swings = OpenWeights<QZSmart>(overall, 0);
    const int scales = SheetGraphicsIn(*swings.auxiliary);
    // With no scales the sum below would hold even if the sheet left them out.
    ASSERT_GT(scales, 0);
    const QuestionnaireWin& sheet = AskQuestionnaire();
    // The sheet has to hold the graphics of all three pictures together. It is a lower bound
    // because the sheet may add graphics of its own.
    EXPECT_GE(SheetGraphicsIn(*sheet.picture),
              SheetGraphicsIn(*swings.picture) + SheetGraphicsIn(*swings.overlay) + scales);
}

TEST_F(RealSources, AnotherWeightWindowsQuestionnaireIsADrawingWithoutText) {
    goal* overall = Goal(u"OVERALL");
    // This window stands for the sources that give neither pairs nor text lines: the form is then
    // only the copied drawing.
    DirectAssWin& direct = OpenWeights<DirectAssWin>(overall, 2);
    QuestionnaireWin& q = AskQuestionnaire();
    EXPECT_EQ(q.title, u"Questionnaire: " + direct.title);
    EXPECT_FALSE(Texts(q, 0).empty());
    EXPECT_FALSE(q.textOutput) << "Save as Text is off";
}

} // namespace
