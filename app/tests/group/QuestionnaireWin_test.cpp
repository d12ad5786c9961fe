// The printable questionnaire: the pairwise form's rows and scale from a stand-in comparison
// sheet, and a snapshot of an assessment view that outlives its source.
#include "app/group/QuestionnaireWin.h"

#include <gtest/gtest.h>

#include "app/tests/views/ViewHarness.h"
#include "app/views/CQZNAssess.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/namedarr.h"
#include "model/core/strvect.h"

namespace {

// The pairwise comparison sheet as the questionnaire reads it.
class StandInAhp : public CMavQZNView, public PairwiseQuestionnaireSource {
public:
    StandInAhp() { title = u"Pairwise"; }
    void BuildPicture() override {}
    namedclass* AssessedObject() override { return assessed; }
    namedarr* ComparedElements() override { return &elements; }
    bool ComparesLabels() const override { return labels; }
    namedclass* assessed = nullptr;
    namedarr elements;
    bool labels = false;
};

class StandInRanks : public CQZNAssess, public RankOrderQuestionnaireSource {
public:
    void BuildPicture() override { AddTextLabel(10, 10, 20, u"Rank the measures"); }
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
        std::vector<std::pair<int, std::u16string>> found;
        for (int i = 0; i < w.picture->Count(); ++i)
            if (auto* l = dynamic_cast<pxg::TLabel*>(w.picture->At(i)); l && l->Top() >= y0)
                found.emplace_back(l->Left(), l->GetText());
        std::vector<std::u16string> out;
        for (auto& [x, text] : found) out.push_back(text);
        return out;
    }
};

TEST_F(Questionnaire, FourElementsGiveSixRows) {
    auto& ahp = Open<StandInAhp>(990);
    ahp.assessed = theAnalysis->g(0);
    ahp.elements.SetOwnsElements(false);
    for (const char16_t* n : {u"A", u"B", u"C", u"D"}) {
        measure* m = shelltest::AddMeasure(*theAnalysis, n);
        ahp.elements.Add(m);
    }
    theMainFrame->OpenQuestionnaireForAhp(&ahp);
    platform::PumpMessages();
    auto* w = dynamic_cast<QuestionnaireWin*>(theMainFrame->lastView);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Column(*w, 110), (std::vector<std::u16string>{u"A", u"B", u"A", u"C", u"A", u"D",
                                                             u"B", u"C", u"B", u"D", u"C", u"D"}));
    // Closing the sheet leaves the form as it was; a rebuild keeps it.
    ahp.GetParentFrame()->SendMessage(WM_CLOSE);
    platform::PumpMessages();
    w->Rebuild();
    EXPECT_EQ(Column(*w, 110).size(), 12u);
}

TEST_F(Questionnaire, RankOrderSnapshotSavesItsLinesWhileTheViewIsOpen) {
    auto& ranks = Open<StandInRanks>(991);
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
    lines.reset(w->GetTextLines());
    EXPECT_EQ(lines->GetItemsInContainer(), 0);
    EXPECT_FALSE(w->textOutput);
    w->Rebuild();
    EXPECT_EQ(Column(*w, 0), (std::vector<std::u16string>{u"Rank the measures"}));
}

} // namespace
