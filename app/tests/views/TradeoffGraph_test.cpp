// The tradeoff graph of the graphic view base: frame, axis texts, the alternatives' crosses,
// the A / B / A-B table, group marks and the indifference curves, drawn on a recording device.
#include <gtest/gtest.h>

#include <memory>

#include "app/tests/views/ViewHarness.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TPointCollection.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/grptrade.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

namespace {

// Checks the tradeoff graph by painting it and reading back the result: the texts in paint order
// and the shapes held in the view's picture. SetUp leaves an analysis with two measures, no
// alternatives and one trade between them. Each drawing test may change the trade, the
// alternatives or the utility curves, then calls Draw, which hands the trade to the view and
// rebuilds it. A change made after Draw shows only once Draw is called again. The axis text test
// needs no view and calls the static formatter directly.
constexpr int kGraphTemplate = 995;

class GraphView : public CMavQZNView {
public:
    GraphView() { viewId = kGraphTemplate; }
    // Without a trade nothing is drawn, so the view can be opened before Draw gives it one. The
    // frame comes first because it returns the left edge the curves are placed from; the edge is
    // kept for the bounds checks.
    void BuildPicture() override {
        if (!shown) return;
        left = DrawTradeoffFrame(shown, mode);
        DrawTradeoffCurves(left, shown);
        SizeToPicture();
    }
    trade* shown = nullptr;
    int mode = 0;
    int left = 0;
};

class TradeoffGraph : public viewtest::ViewHarness {
protected:
    // Cost ($, 0 to 100, less is better) against Size (m2, 0 to 10); A = (20, 2), B = (80, 8).
    void SetUp() override {
        Start({{kGraphTemplate, viewtest::ViewOf<GraphView>()}});
        analysis& a = *theAnalysis;
        cost = a.m(0);
        cost->setname(u"Cost");
        cost->setunits(u"$");
        cost->rangehigh = 100;
        cost->morebetter = false;
        size = shelltest::AddMeasure(a, u"Size");
        size->setunits(u"m2");
        size->rangehigh = 10;
        // The ranges above are set first, so that the utility curves are initialised over 0 to 100
        // and 0 to 10.
        for (measure* m : {cost, size})
            a.curtrades()->sufs.s(m->index)->initsuf();
        // Removing index 0 until none remain leaves only the alternatives a test adds, which the
        // cross counts rely on.
        while (a.numalts() > 0)
            a.delalt(a.a(0), false);
        t.reset(maketrade(&a));
        t->mem1 = cost;
        t->mem2 = size;
        t->levA1 = 20;
        t->levA2 = 2;
        t->levB1 = 80;
        t->levB2 = 8;
    }
    GraphView& Draw(trade* shown, int mode = 0) {
        auto& v = Open<GraphView>(kGraphTemplate);
        v.shown = shown;
        v.mode = mode;
        // The rebuild reads shown and mode, so both must be set before it.
        v.Rebuild();
        Resize(800, 700);
        return v;
    }
    void AddAlternatives(int count) {
        for (int i = 0; i < count; ++i) {
            alter* x = shelltest::AddAlternative(*theAnalysis, u"Alt");
            x->uniquename();
            // Costs restart at 20 on each call: 15 alternatives take 20 to 34, and one added later
            // lies on the first.
            x->setlev(cost, 20 + i);
            x->setlev(size, 5);
        }
    }
    template <class G> int Count(GraphView& v) {
        int n = 0;
        // The cast also matches classes derived from G.
        for (int i = 0; i < v.picture->Count(); ++i)
            n += dynamic_cast<G*>(v.picture->At(i)) != nullptr;
        return n;
    }

    measure* cost = nullptr;
    measure* size = nullptr;
    std::unique_ptr<trade> t;
};

TEST_F(TradeoffGraph, DrawsAxesTableAndOneCrossPerAlternativeUpToFifteen) {
    AddAlternatives(15);
    auto& v = Draw(t.get());
    // Axis texts come first, then the table. Its last column is A minus B: 20 - 80 = -60 and 2 - 8
    // = -6.
    const std::vector<std::u16string> expected = {
        u"Size", u"(m2)", u"Cost ($)", u"    8", u"    2", u"   20", u"   80",
        u"A",    u"B",    u"A-B",      u"Cost ($):", u"Size (m2):", u"20", u"2",
        u"80",   u"8",    u"-60",      u"-6"};
    EXPECT_EQ(PaintedTexts(), expected);
    // 15 crosses of two lines each, plus the frame; one straight curve.
    EXPECT_EQ(Count<pxg::TLine>(v), 30);
    EXPECT_EQ(Count<pxg::TRectangle>(v), 1);
    EXPECT_EQ(Count<pxg::TPolyline>(v), 1);
    EXPECT_EQ(theTradeDiffLabel2->GetText(), std::u16string(u"-6"));
    // The curve runs from A to B inside the frame.
    auto* curve = dynamic_cast<pxg::TPolyline*>(v.picture->Last());
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->Count(), 101);

    AddAlternatives(1);
    Draw(t.get(), 2);
    const std::vector<std::u16string> texts = PaintedTexts();
    // Of the 18 texts above, the 11 of the table go and the 7 of the axes stay.
    EXPECT_EQ(texts.size(), 7u) << "mode 2 has no table";
    // Past fifteen alternatives no cross is drawn at all, not just the first fifteen.
    EXPECT_EQ(Count<pxg::TLine>(*static_cast<GraphView*>(view)), 0) << "16 alternatives";
}

TEST_F(TradeoffGraph, AGroupTradeoffMarksOnlyTheReplacedLevel) {
    theAnalysis->group = true;
    // Declared before the trade that is given its raw pointer, so it is destroyed after it.
    std::unique_ptr<grpnum> answers(makegrpnum(2, 0, theAnalysis));
    std::unique_ptr<grptrade> g(makegrptrade(t.get(), answers.get(), grptrade::replaceA2));
    auto& v = Draw(g.get());
    // Labels run A1, A2, B1, B2, so index 1 is the replaced level.
    EXPECT_EQ(std::u16string(static_cast<pxg::TLabel*>(v.tradeValueLabels[1])->GetText()),
              u"2 (G)");
    for (int i : {0, 2, 3}) {
        const std::u16string text = static_cast<pxg::TLabel*>(v.tradeValueLabels[i])->GetText();
        EXPECT_EQ(text.find(u"(G)"), std::u16string::npos) << i;
    }
    theAnalysis->group = false;
}

TEST_F(TradeoffGraph, LabelAxisValuesNameTheirLabel) {
    size->addLabels(theAnalysis);
    std::u16string text;
    EXPECT_TRUE(CMavQZNView::FormatLevelText(size, 3, text, 256));
    EXPECT_EQ(text, u"    3 Low");
    // The result tells whether a label was found; the number is written either way, padded to five
    // characters.
    EXPECT_FALSE(CMavQZNView::FormatLevelText(size, 2.5, text, 256));
    EXPECT_EQ(text, u"  2.5");
    EXPECT_FALSE(CMavQZNView::FormatLevelText(cost, 3, text, 256));
}

TEST_F(TradeoffGraph, ATurningCurveIsDrawnPieceByPieceInsideTheFrame) {
    // Size rises to its best at 5 and falls after: two pieces against Cost's one.
    tradeset* set = theAnalysis->curtrades();
    suf* f = set->sufs.s(size->index);
    f->ranges.Flush();
    f->ranges.add(new sufrng(0, 5, 0, 1));
    f->ranges.add(new sufrng(5, 10, 1, 0.5));
    // With a monotonic curve the two-piece count below would test nothing.
    ASSERT_FALSE(size->monotonic(set));
    auto& v = Draw(t.get());
    ASSERT_EQ(Count<pxg::TPolyline>(v), 2);
    for (int i = 0; i < v.picture->Count(); ++i)
        if (auto* line = dynamic_cast<pxg::TPolyline*>(v.picture->At(i)))
            for (int k = 0; k < line->Count(); ++k) {
                const pxg::TGPoint* p = line->Vertices()->at(k);
                EXPECT_GE(p->x, v.left);
                // The frame is 250 units square, from y 100 to 350.
                EXPECT_LE(p->x, v.left + 250);
                EXPECT_GE(p->y, 100);
                EXPECT_LE(p->y, 350);
            }

    // Equal utilities on one side: no curve.
    t->levB2 = t->levA2;
    auto& flat = Draw(t.get());
    EXPECT_EQ(Count<pxg::TPolyline>(flat), 0);
}

} // namespace
