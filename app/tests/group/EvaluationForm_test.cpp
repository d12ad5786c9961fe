// The evaluation form: its lines in the picture and as text, goals breadth-first.
#include "app/group/EvaluationForm.h"

#include <gtest/gtest.h>

#include "app/tests/views/ViewHarness.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"

namespace {

// Checks an evaluation form in two renderings, as labels placed in a picture and as tabbed text
// lines, both taken from one small decision model. SetUp builds that model before any form exists,
// and a test that needs more goals adds them before it opens the form. Labels reduces the picture
// to pairs of height and text, which lets a test check position and wording together.
class EvaluationFormTest : public viewtest::ViewHarness {
protected:
    // Overall goal Value: Price ($, 10 to 50) and Quality (labels Low, Medium, High).
    void SetUp() override {
        Start();
        analysis& a = *theAnalysis;
        a.title = u"Car";
        a.g(0)->setname(u"Value");
        price = a.m(0);
        price->setname(u"Price");
        price->setunits(u"$");
        price->rangelow = 10;
        price->rangehigh = 50;
        quality = shelltest::AddMeasure(a, u"Quality");
        quality->addLabels(&a);
        strvect labels;
        for (const char16_t* l : {u"Low", u"Medium", u"High"}) labels.add(l);
        quality->setlabels(&labels);
    }
    // (y, text) of every label in the picture, in drawing order.
    static std::vector<std::pair<int, std::u16string>> Labels(EvaluationForm& f) {
        std::vector<std::pair<int, std::u16string>> out;
        // Picture items that aren't labels are skipped, so an index into the result counts labels
        // only and isn't an index into the picture.
        for (int i = 0; i < f.picture->Count(); ++i)
            if (auto* l = dynamic_cast<pxg::TLabel*>(f.picture->At(i)))
                out.emplace_back(l->Top(), l->GetText());
        return out;
    }

    measure* price = nullptr;
    measure* quality = nullptr;
};

TEST_F(EvaluationFormTest, LinesOfAMeasureWithARangeAndOneWithLabels) {
    auto& f = Open<EvaluationForm>(kEvaluationFormTemplate);
    auto labels = Labels(f);
    ASSERT_GE(labels.size(), 11u);
    EXPECT_EQ(labels[0], (std::pair<int, std::u16string>{25, u"Evaluation form for Car decision"}));
    EXPECT_EQ(labels[3].first, 125);
    EXPECT_EQ(labels[4].first, 175);
    // Heights pin the layout: the ranged measure is a single line at 210, while the labelled one
    // has a heading at 265 and its choices from 290 to 330, one label to a line.
    EXPECT_EQ(labels[5], (std::pair<int, std::u16string>{210, u"Price: __________ ($)"}));
    EXPECT_EQ(labels[6].first, 235);
    EXPECT_EQ(labels[7].first, 265);
    EXPECT_EQ(labels[8], (std::pair<int, std::u16string>{290, u"1) Low"}));
    EXPECT_EQ(labels[10], (std::pair<int, std::u16string>{330, u"3) High"}));

    // The caller owns the list GetTextLines returns, hence the unique_ptr.
    std::unique_ptr<strvect> lines(f.GetTextLines());
    ASSERT_GE(lines->GetItemsInContainer(), 11);
    EXPECT_EQ(std::u16string(lines->str(0)), u"\t\tEvaluation form for Car decision");
    EXPECT_EQ(std::u16string(lines->str(7)), u"\tPrice: __________ ($)");
    // In text, the choices share one line, unlike the picture's line for each, and every choice
    // keeps a trailing space.
    EXPECT_EQ(std::u16string(lines->str(10)), u"\t\t1) Low \t2) Medium \t3) High ");
}

TEST_F(EvaluationFormTest, SubgoalsComeAfterTheGoalsBeforeThem) {
    analysis& a = *theAnalysis;
    // The new goal's number is the goal count read before addgoal raises it. It is then entered
    // twice, in the analysis and among the members of goal 0, which places it below Value.
    goal* costs = makegoal(a.numgoals(), &a, a.g(0));
    costs->setname(u"Costs");
    a.addgoal(costs);
    a.g(0)->members.add(costs);
    auto& f = Open<EvaluationForm>(kEvaluationFormTemplate);
    std::unique_ptr<strvect> lines(f.GetTextLines());
    std::vector<std::u16string> texts;
    for (int i = 0; i < lines->GetItemsInContainer(); ++i) texts.push_back(lines->str(i));
    ASSERT_FALSE(texts.empty());
    // Costs is a member of Value, so breadth-first order puts its line after everything printed
    // for Value itself.
    EXPECT_EQ(texts.back(), std::u16string(costs->longname()));
}

} // namespace
