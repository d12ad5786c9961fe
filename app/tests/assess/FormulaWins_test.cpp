// The SUF and MUF formula windows on car-purchase.qzn: the display scale in the SUF
// coefficients, the picture's sorted order against the text's analysis order, the MUF lines
// with their K and interaction text, and members by weight in the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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

// Checks the formula windows in both their forms, the labels of the picture and the lines of the
// text. Each test sets up the analysis (display scale, measure IDs or the overall MUF), opens a
// window by its command and reads it back through Lines and Texts. The SUF tests then set the
// picture, which follows the chosen sort, against the text, which stays in analysis order.
class Formulas : public assesstest::ReviewHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
    }
    // The caller owns the list GetTextLines returns, so the strings are copied out before it is
    // freed.
    static std::vector<std::u16string> Lines(CMavQZNView& w) {
        std::unique_ptr<strvect> lines(w.GetTextLines());
        std::vector<std::u16string> out;
        for (int i = 0; i < lines->GetItemsInContainer(); ++i)
            out.emplace_back(lines->str(i));
        return out;
    }
    // Keeps the picture's own item order and passes over shapes and labels without text; a string
    // can't be built from a null pointer.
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
    // With the scale at 0 to 100, a stored a of 0.25 is shown as 25, and b grows by the same
    // factor. The utility at the midpoint is shown as stored.
    EXPECT_DOUBLE_EQ(v[4], 100 * r->a);
    EXPECT_DOUBLE_EQ(v[5], 100 * r->b);
    EXPECT_DOUBLE_EQ(v[3], r->midu->cv());
    std::vector<std::u16string> lines = Lines(w);
    EXPECT_EQ(lines[2], u"\t--------------Range--------------\t----Midpoint----\t\tSUF Parameters");
    // Text in analysis order: the first measure's name follows the blank after the heads.
    EXPECT_EQ(lines[5], m->name());
    // The doubled tabs are part of the layout and leave empty cells between the values, which the
    // next test has to drop when it splits such a line.
    EXPECT_EQ(lines[6], base::format(u"\t%-.4g\t\t%-.4g\t\t%-.4g\t%-.4g\t\t%-.4g\t%-.4g\t%-.4g",
                                     v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
    EXPECT_EQ(lines.back(), u"SUF Parameters: if c = 0, U(x) = a + bx, if c # 0, U(x) = a + b(EXP(-cx))");
    // Picture by name, descending: the measures' names appear in that order.
    w.sortKey1 = IDC_SORT_NAME;
    w.sortDir1 = IDC_SORT_DESCENDING;
    w.Rebuild();
    std::vector<std::u16string> names;
    for (const std::u16string& t : Texts(w))
        if (theAnalysis->measures.getstrindex(t.c_str()) >= 0) names.push_back(t);
    // Makes sure that each measure was found before the order is judged, since an empty list would
    // count as sorted. Read from its end, a descending list is ascending.
    ASSERT_EQ(names.size(), static_cast<std::size_t>(theAnalysis->nummeas()));
    EXPECT_TRUE(std::is_sorted(names.rbegin(), names.rend()));
}

// Sorted by ID, descending, through the Sort command: the picture lists the measures in that
// order, the text keeps the analysis order, and each measure carries its own ranges in both.
TEST_F(Formulas, SortedPictureAndTextInAnalysisOrderCarryTheSameRanges) {
    const int count = theAnalysis->nummeas();
    // Three is the least that works. The IDs are shifted by one, so three measures get M01, M02,
    // M00 and descending order is 1, 0, 2; two would get M01, M00, whose descending order is the
    // analysis order itself.
    ASSERT_GE(count, 3);
    // IDs that run against the analysis order and against the names alike.
    std::vector<std::u16string> ids, expected;
    for (int i = 0; i < count; ++i) {
        measure* m = theAnalysis->m(i);
        // Two digits keep the order of the strings the same as that of the numbers, so M10 sorts
        // after M09.
        ids.push_back(base::format(u"M%02d", (i + 1) % count));
        m->setid(ids.back().c_str());
    }
    std::vector<int> byId(count);
    for (int i = 0; i < count; ++i)
        byId[i] = i;
    std::sort(byId.begin(), byId.end(), [&](int x, int y) { return ids[x] > ids[y]; });
    std::vector<std::u16string> analysisOrder;
    for (int i = 0; i < count; ++i)
        analysisOrder.push_back(theAnalysis->m(i)->name());
    for (int i : byId)
        expected.push_back(theAnalysis->m(i)->name());
    ASSERT_NE(expected, analysisOrder);

    SUFFormulaWin& w = OpenByCommand<SUFFormulaWin>(ID_SUF_FORMULAS);
    // The dialog's answers are registered before the Sort command that opens it. In each call the
    // first two IDs bound the radio group and the third is the button chosen.
    user.RunDialog(IDD_SORT, [](CDialog& d) {
        d.CheckRadioButton(IDC_SORT_NAME, IDC_SORT_NOMINAL, IDC_SORT_ID);
        d.CheckRadioButton(IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, IDC_SORT_DESCENDING);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(Command(ID_SORT));

    // Each measure's ranges as the cells of their rows: the picture's rows by y, the text's
    // lines split at the tabs.
    using Blocks = std::vector<std::pair<std::u16string, std::vector<std::u16string>>>;
    // Keyed by the top of the label, so the map runs down the picture; labels at 150 or higher up
    // are left out.
    std::map<int, std::vector<std::pair<int, std::u16string>>> rows;
    for (int i = 0; i < w.picture->Count(); ++i)
        if (auto* l = dynamic_cast<pxg::TLabel*>(w.picture->At(i)); l && l->GetText())
            if (l->Top() > 150) rows[l->Top()].push_back({l->Left(), l->GetText()});
    Blocks picture;
    for (auto& [y, cells] : rows) {
        // Pairs sort by their left edge first, which puts the cells in reading order.
        std::sort(cells.begin(), cells.end());
        // A label alone in its row at x 50 opens a new measure; other rows add their cells to the
        // measure above.
        if (cells.size() == 1 && cells[0].first == 50) {
            picture.push_back({cells[0].second, {}});
            continue;
        }
        ASSERT_FALSE(picture.empty());
        for (auto& cell : cells)
            picture.back().second.push_back(cell.second);
    }
    // It also stands alone at x 50 and was taken for a measure, so it would make the list of names
    // one too long.
    picture.pop_back(); // the footnote
    Blocks text;
    for (const std::u16string& line : Lines(w)) {
        if (std::find(analysisOrder.begin(), analysisOrder.end(), line) != analysisOrder.end()) {
            text.push_back({line, {}});
        } else if (!text.empty() && line.rfind(u"\t", 0) == 0) {
            // Each pass takes the cell between two tabs. For a tab, 1, two tabs and 5, the tabs
            // are at 0, 2 and 3: the passes give 1, an empty cell that is dropped, and 5, after
            // which no tab is left and the loop ends.
            for (std::size_t at = 0; at != std::u16string::npos;) {
                std::size_t next = line.find(u'\t', at + 1);
                std::u16string cell =
                    line.substr(at + 1, next == std::u16string::npos ? next : next - at - 1);
                if (!cell.empty()) text.back().second.push_back(cell);
                at = next;
            }
        }
    }
    std::vector<std::u16string> pictureNames, textNames;
    for (auto& block : picture)
        pictureNames.push_back(block.first);
    for (auto& block : text)
        textNames.push_back(block.first);
    EXPECT_EQ(pictureNames, expected);
    EXPECT_EQ(textNames, analysisOrder);
    // The two lists are in different orders, so blocks are matched by name. The check for an empty
    // block keeps two measures without cells from passing as equal.
    for (auto& block : picture) {
        auto same =
            std::find_if(text.begin(), text.end(), [&](auto& t) { return t.first == block.first; });
        ASSERT_NE(same, text.end());
        EXPECT_FALSE(block.second.empty()) << "every SUF has a range";
        EXPECT_EQ(block.second, same->second);
    }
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
    // GoalLine reads the MUF when it is called, so the open window shows the change without a
    // rebuild.
    direct->additive = true;
    direct->k = 0;
    EXPECT_NE(w.GoalLine(overall).find(u"has K = 0, defined by"), std::u16string::npos);
    EXPECT_EQ(w.GoalLine(overall).find(u"interactions allowed"), std::u16string::npos);
    std::vector<std::u16string> lines = Lines(w);
    // The overall goal's members follow its line, by weight.
    double last = 2;
    for (std::size_t i = 3; i < lines.size() && !lines[i].empty(); ++i) {
        ASSERT_EQ(lines[i][0], u'\t');
        // The weight is what follows the last equals sign and the space after it, hence the 2.
        const double weight = std::stod(std::string(lines[i].begin() + lines[i].rfind(u'=') + 2, lines[i].end()));
        // Weights may repeat but not rise, with a little slack for rounding; last starts at 2 so
        // that the first weight has nothing to fail against.
        EXPECT_LE(weight, last + 1e-12);
        last = weight;
    }
    EXPECT_EQ(lines.back(), u"Multiplicative MUF formula used otherwise.");
}

} // namespace
