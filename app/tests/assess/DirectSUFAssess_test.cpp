// The direct SUF window: labels renormalised after the question, numeric utilities stored as
// typed, bars dragged to utilities, group rows that do not drag, and a working SUF that
// reaches the preference set only through Done.
#include "app/assess/DirectSUFAssess.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/resources/ResourceIds.h"
#include "app/shell/QZEdit.h"
#include "app/tests/views/ViewHarness.h"
#include "base/format.h"
#include "graphics/TShape.h"
#include "model/core/classids.h"
#include "model/core/measure.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/tradeset.h"
#include "platform/tests/TestSupport.h"

namespace {

// Drives the direct SUF window on car-purchase.qzn with typed values, commands and mouse input,
// and compares its boxes and bars with the SUF held by the current preference set. OpenFor loads
// the example, puts a direct SUF on the chosen measure and opens the window on it. It also fills m
// and set, which Stored reads, so it has to run first in a test; prepare takes effect only when
// assigned before that call.
class DirectSuf : public viewtest::ViewHarness {
protected:
    // Failures are thrown because gtest's ASSERT macros need a function returning void, and this
    // one returns the window.
    DirectSUFAssess& OpenFor(const char16_t* name) {
        Start();
        OpenExample("car-purchase.qzn");
        m = theAnalysis->m(theAnalysis->measures.getstrindex(name));
        if (!m) throw std::runtime_error("no such measure");
        set = theAnalysis->curtrades();
        // A direct SUF already in the set is kept with its utilities; another kind is replaced
        // first, since the casts here and in Stored rely on the kind.
        if (set->sufs.s(m->index)->isA() != cid::directsuf) set->sufs.set(makedirectsuf(m), m->index);
        if (prepare) prepare(static_cast<directsuf*>(set->sufs.s(m->index)));
        theAnalysis->setcurmeas(m->index);
        theUserChoice = m->labelled ? 0 : 6;
        theAnalysis->assessstate = 8;
        frame().AssessCurrentSuf();
        platform::PumpMessages();
        auto* w = dynamic_cast<DirectSUFAssess*>(frame().lastView);
        if (!w) throw std::runtime_error("no direct SUF window");
        view = w;
        frameWnd = w->GetParentFrame();
        Resize(1000, 700);
        return *w;
    }
    // Looked up again at each call: a successful Done can put another object in the set, so a
    // pointer taken earlier serves only for comparing identity.
    directsuf* Stored() { return static_cast<directsuf*>(set->sufs.s(m->index)); }
    // %g writes at most six significant digits, so a computed 0.30000000000000004 is typed as 0.3.
    static void Type(DirectSUFAssess& w, int row, double value) {
        platform::testing::TypeOver(*w.edits[static_cast<std::size_t>(row)],
                                    base::format(u"%g", value));
    }
    std::function<void(directsuf*)> prepare;
    measure* m = nullptr;
    tradeset* set = nullptr;
};

TEST_F(DirectSuf, LabelsMustSpanTheScaleAndYesRenormalises) {
    DirectSUFAssess& w = OpenFor(u"Comfort");
    EXPECT_EQ(w.title, u"Assess Utilitys for Comfort");
    const int n = w.Rows();
    ASSERT_GE(n, 2);
    const directsuf* before = Stored();
    // The first label is the most preferred.
    for (int r = 0; r < n; ++r)
        Type(w, r, 0.8 - 0.6 * r / (n - 1));
    // The utilities typed run evenly from 0.8 down to 0.2, short of both ends of the scale, so
    // Done has to ask.
    user.ExpectMessageBox(u"Utility must range from 0 to 1. Adjust?", IDNO);
    Command(DirectSUFAssess::kDone);
    EXPECT_EQ(Stored(), before) << "No stores nothing and keeps the window";
    ASSERT_NE(w.workingSuf, nullptr);
    // The boxes still hold what was typed, so the same question comes again. Yes maps u to (u -
    // 0.2) / 0.6: 0.8 becomes 1, 0.5 stays 0.5 and 0.2 becomes 0.
    user.ExpectMessageBox(u"Utility must range from 0 to 1. Adjust?", IDYES);
    Command(DirectSUFAssess::kDone);
    platform::PumpMessages();
    ASSERT_NE(Stored(), before);
    for (int r = 0; r < n; ++r)
        EXPECT_NEAR(Stored()->utils.d(r), 1 - static_cast<double>(r) / (n - 1), 1e-9) << r;
    EXPECT_EQ(Stored()->status, 2);
}

TEST_F(DirectSuf, NumericUtilitiesAreStoredAsTyped) {
    DirectSUFAssess& w = OpenFor(u"Safety");
    ASSERT_EQ(w.Rows(), theAnalysis->numalts());
    // Values go by item, not by row, because rows may stand in another order: item 2 gets 0.3
    // wherever it is shown.
    for (int r = 0; r < w.Rows(); ++r)
        Type(w, r, 0.1 * (w.ItemOfRow(r) + 1));
    ASSERT_TRUE(Command(DirectSUFAssess::kDone));
    platform::PumpMessages();
    for (int i = 0; i < theAnalysis->numalts(); ++i)
        EXPECT_NEAR(Stored()->utils.d(i), 0.1 * (i + 1), 1e-12) << i;
}

TEST_F(DirectSuf, ABarDragsToItsUtilityAndCancelStoresNothing) {
    // A length of 200 gives 0.5, so 400 is the whole scale; lengths outside 0 to 400 are held to
    // the nearer end.
    struct Case {
        int length;
        double utility;
    } cases[] = {{200, 0.5}, {-40, 0.0}, {400, 1.0}, {480, 1.0}};
    for (const Case& c : cases)
        EXPECT_EQ(DirectSUFAssess::UtilityOfLength(c.length), c.utility) << c.length;
    DirectSUFAssess& w = OpenFor(u"Safety");
    const directsuf* before = Stored();
    WtBar* bar = w.bars.wb(0);
    const int y = (bar->bar->Top() + bar->bar->Bottom()) / 2;
    const CPoint from = ClientOf(bar->bar->Right(), y);
    // The bar's right edge is the handle, and the hover must have picked the bar before the drag
    // starts.
    Hover(from);
    ASSERT_EQ(w.hoveredBar, 0);
    // Ending 200 from the bar's left asks for 200 / 400 = 0.5; the tolerances allow for whole
    // pixels.
    Drag(from, ClientOf(bar->bar->Left() + 200, y));
    EXPECT_NEAR(w.edits[0]->value, 0.5, 0.01);
    EXPECT_NEAR(w.bars.wb(0)->Length(), 200, 2);
    ASSERT_TRUE(Command(DirectSUFAssess::kCancel));
    platform::PumpMessages();
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(theAnalysis->assessing);
}

TEST_F(DirectSuf, AGroupRowIsMarkedAndDoesNotDrag) {
    prepare = [](directsuf* s) {
        s->utils.set(makegrpnum(0.3, 0, theAnalysis), 0);
    };
    DirectSUFAssess& w = OpenFor(u"Safety");
    EXPECT_FALSE(Enabled(ID_END_GROUP)) << "the window has asked no question to end";
    // The group number was given to item 0, whose row depends on the window's order and has to be
    // searched for.
    int row = -1;
    for (int r = 0; r < w.Rows(); ++r)
        if (w.ItemOfRow(r) == 0) row = r;
    ASSERT_GE(row, 0);
    const auto texts = PaintedTexts();
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::u16string& t) { return t.ends_with(u" (G)"); }),
              texts.end());
    WtBar* bar = w.bars.wb(row);
    const int y = (bar->bar->Top() + bar->bar->Bottom()) / 2;
    const CPoint at = ClientOf(bar->bar->Right(), y);
    Hover(at);
    // The reply is set up before the click that raises the box. The point is the same right edge
    // by which a plain bar drags, so the refusal comes from the group value.
    user.ExpectMessageBox(u"Can't adjust group level here", IDOK);
    Press(at);
    Release(at);
    EXPECT_FALSE(w.barDragging);
}

} // namespace
