// The SUF and MUF formula windows on car-purchase.qzn: the display scale in the SUF
// coefficients, the picture's sorted order against the text's analysis order, the MUF lines
// with their K and interaction text, and members by weight in the text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/assess/FormulaWins.h"
#include "app/assess/MUFSheet.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/tests/assess/ReviewHarness.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

class Formulas : public assesstest::ReviewHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
    }
    static std::vector<std::u16string> Lines(CMavQZNView& w) {
        std::unique_ptr<strvect> lines(w.GetTextLines());
        std::vector<std::u16string> out;
        for (int i = 0; i < lines->GetItemsInContainer(); ++i)
            out.emplace_back(lines->str(i));
        return out;
    }
    static std::vector<std::u16string> Texts(CMavQZNView& w) {
        std::vector<std::u16string> out;
        for (int i = 0; i < w.picture->Count(); ++i)
            if (auto* l = dynamic_cast<pxg::TLabel*>(w.picture->At(i)); l && l->GetText())
                out.emplace_back(l->GetText());
        return out;
    }
};

TEST_F(Formulas, SufCoefficientsFollowTheDisplayScaleButNotTheMidpointUtility) {
    theAnalysis->uscalelow = 0;
    theAnalysis->uscalehigh = 100;
    SUFFormulaWin& w = OpenByCommand<SUFFormulaWin>(ID_SUF_FORMULAS);
    measure* m = theAnalysis->m(0);
    sufrng* r = theAnalysis->curtrades()->sufs.s(m->index)->ranges.sr(0);
    std::vector<double> v = SUFFormulaWin::RangeValues(r);
    EXPECT_DOUBLE_EQ(v[4], 100 * r->a);
    EXPECT_DOUBLE_EQ(v[5], 100 * r->b);
    EXPECT_DOUBLE_EQ(v[3], r->midu->cv());
    std::vector<std::u16string> lines = Lines(w);
    EXPECT_EQ(lines[2], u"\t--------------Range--------------\t----Midpoint----\t\tSUF Parameters");
    // Text in analysis order: the first measure's name follows the blank after the heads.
    EXPECT_EQ(lines[5], m->name());
    EXPECT_EQ(lines[6], base::format(u"\t%-.4g\t\t%-.4g\t\t%-.4g\t%-.4g\t\t%-.4g\t%-.4g\t%-.4g",
                                     v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
    EXPECT_EQ(lines.back(), u"SUF Parameters: if c = 0, U(x) = a + bx, if c # 0, U(x) = a + b(EXP(-cx))");
    // Picture by name, descending: the measures' names appear in that order.
    w.sortKey1 = 111;
    w.sortDir1 = 117;
    w.Rebuild();
    std::vector<std::u16string> names;
    for (const std::u16string& t : Texts(w))
        if (theAnalysis->measures.getstrindex(t.c_str()) >= 0) names.push_back(t);
    ASSERT_EQ(names.size(), static_cast<std::size_t>(theAnalysis->nummeas()));
    EXPECT_TRUE(std::is_sorted(names.rbegin(), names.rend()));
}

TEST_F(Formulas, MufLinesGiveKMethodAndInteraction) {
    goal* overall = theAnalysis->g(0);
    tradeset* set = theAnalysis->curtrades();
    auto* direct = static_cast<directmuf*>(ReplaceMufByKind(overall->muffor(set), cid::directmuf, theAnalysis));
    direct->additive = false;
    direct->k = 1e99;
    MUFFormulaWin& w = OpenByCommand<MUFFormulaWin>(ID_MUF_FORMULAS);
    EXPECT_EQ(w.GoalLine(overall),
              base::format(u"%s Goal has K = 1e+99, defined by %s and interactions allowed",
                           overall->name(), direct->mufname()));
    direct->additive = true;
    direct->k = 0;
    EXPECT_NE(w.GoalLine(overall).find(u"has K = 0, defined by"), std::u16string::npos);
    EXPECT_EQ(w.GoalLine(overall).find(u"interactions allowed"), std::u16string::npos);
    std::vector<std::u16string> lines = Lines(w);
    // The overall goal's members follow its line, by weight.
    double last = 2;
    for (std::size_t i = 3; i < lines.size() && !lines[i].empty(); ++i) {
        ASSERT_EQ(lines[i][0], u'\t');
        const double weight = std::stod(std::string(lines[i].begin() + lines[i].rfind(u'=') + 2, lines[i].end()));
        EXPECT_LE(weight, last + 1e-12);
        last = weight;
    }
    EXPECT_EQ(lines.back(), u"Multiplicative MUF formula used otherwise.");
}

} // namespace
