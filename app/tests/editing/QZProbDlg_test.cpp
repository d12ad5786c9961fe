// The probabilistic level dialog: kinds chosen and their parameters checked, the working copy
// handed over on OK and nothing changed on Cancel.
#include "app/editing/QZProbDlg.h"

#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/resources/UncertaintyDialogIds.h"
#include "app/shell/DialogRegistry.h"
#include "model/core/problevel.h"

namespace {

using shelltest::AddAlternative;
using shelltest::AddMeasure;

// Each kind of distribution has its own rule, tried by spoiling one at a time. The unique_ptrs own
// the levels because none of them is handed to the alternative.
TEST(ProbParameters, DistributionsThatCannotBeUsedAreRefused) {
    analysis a;
    a.initqz(true);
    measure* m = a.m(0);
    alter* x = a.a(0);
    std::unique_ptr<disc> d(makedisc(m, x));
    d->count = 2;
    d->probs[0] = 0.5;
    // The sum is 0.99999, off by 1e-5 and so within the tolerance; the 0.4 set next makes it 0.9,
    // which is far outside.
    d->probs[1] = 0.49999;
    EXPECT_TRUE(ValidProbParameters(*d)); // within 1e-4 of 1
    d->probs[1] = 0.4;
    EXPECT_FALSE(ValidProbParameters(*d));
    d->count = 11;
    EXPECT_FALSE(ValidProbParameters(*d));

    std::unique_ptr<plc> p(makeplc(m, x));
    p->count = 3;
    const double levels[] = {1, 2, 3};
    const double cums[] = {0, 0.5, 0.99};
    for (int i = 0; i < 3; ++i) {
        p->values[i] = levels[i];
        p->cumprobs[i] = cums[i];
    }
    EXPECT_FALSE(ValidProbParameters(*p)); // does not reach 1
    p->cumprobs[2] = 1;
    EXPECT_TRUE(ValidProbParameters(*p));
    // The cumulative probabilities stay valid here, so the refusal comes from the level alone,
    // which drops from 2 to 1.5.
    p->values[2] = 1.5;
    EXPECT_FALSE(ValidProbParameters(*p)); // a level that falls

    std::unique_ptr<norm> n(makenorm(m, x));
    n->stddev = -1;
    EXPECT_FALSE(ValidProbParameters(*n));
    std::unique_ptr<unif> u(makeunif(m, x));
    u->low = 2;
    u->high = 1;
    EXPECT_FALSE(ValidProbParameters(*u));
    std::unique_ptr<Triangle> t(makeTriangle(m, x));
    // The ends are in order, 0 below 1, and only the mode lies outside them.
    t->low = 0;
    t->mode = 2;
    t->high = 1;
    EXPECT_FALSE(ValidProbParameters(*t));
}

// The alternative starts with a plain level of 7 and a comment, so a test can tell whether the
// level was replaced, kept or altered.
class QZProbDlgTest : public editingtest::EditingTest {
protected:
    QZProbDlgTest() {
        m = AddMeasure(a(), u"Speed");
        m->rangehigh = 10;
        x = AddAlternative(a(), u"Compact hatchback");
        x->setlev(m, 7);
        x->getlevel(m)->comments = u"measured";
    }
    std::optional<int> Run() {
        DialogRequest r;
        r.subject = m;
        r.alternative = x;
        // The level is looked up at each run, so the dialog starts from whatever the alternative
        // holds at that moment.
        r.lev = x->getlevel(m);
        return RunDialog(kQZProbDlg, r);
    }
    measure* m = nullptr;
    alter* x = nullptr;
};

// A refused parameter must leave the dialog on its former kind, and Cancel must leave the very
// same level object in place, which the pointer comparison checks.
TEST_F(QZProbDlgTest, InvalidParametersRevertTheKind) {
    level* before = x->getlevel(m);
    user.RunDialog(IDD_PROBABILISTIC_LEVEL, [&](CDialog& d) {
        EXPECT_EQ(d.GetCheckedRadioButton(IDC_PROB_POINT, IDC_PROB_TRIANGLE), IDC_PROB_POINT);
        // The click opens the normal distribution's own dialog and returns once that has closed,
        // so the next line already sees the outcome. That inner dialog's script is queued below,
        // before Run starts either of them.
        d.ClickButton(IDC_PROB_NORMAL);
        EXPECT_EQ(d.GetCheckedRadioButton(IDC_PROB_POINT, IDC_PROB_TRIANGLE), IDC_PROB_POINT);
        EXPECT_EQ(Text(d, IDC_PROB_LEVEL), u"7");
        d.ClickButton(IDCANCEL);
    });
    user.RunDialog(IDD_NORMAL_DISTRIBUTION, [](CDialog& p) {
        EXPECT_EQ(Text(p, IDC_DIST_FIRST), u"7"); // the mean carried over
        Type(p, IDC_DIST_SECOND, u"-1");
        p.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Invalid Probability Parameters.  Please Try Again", IDOK);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(x->getlevel(m), before);
    EXPECT_EQ(before->comments, u"measured");
}

// Only the standard deviation is typed, so the mean of 7 has to come from the old point level. The
// comment must be the one from the dialog's box, not the "measured" of the level it replaces.
TEST_F(QZProbDlgTest, OkPutsTheChosenDistributionInPlace) {
    user.RunDialog(IDD_PROBABILISTIC_LEVEL, [&](CDialog& d) {
        d.ClickButton(IDC_PROB_NORMAL);
        EXPECT_EQ(d.GetCheckedRadioButton(IDC_PROB_POINT, IDC_PROB_TRIANGLE), IDC_PROB_NORMAL);
        Type(d, IDC_PROB_COMMENTS, u"from the brochure");
        d.ClickButton(IDOK);
    });
    user.RunDialog(IDD_NORMAL_DISTRIBUTION, [](CDialog& p) {
        Type(p, IDC_DIST_SECOND, u"0.5");
        p.ClickButton(IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    // The level is fetched again because OK puts a different object in place of the one passed in.
    level* now = x->getlevel(m);
    // This check has to stop the test on another kind, since the casts below are unchecked.
    ASSERT_EQ(now->isA(), cid::norm);
    EXPECT_DOUBLE_EQ(static_cast<norm*>(now)->mean, 7);
    EXPECT_DOUBLE_EQ(static_cast<norm*>(now)->stddev, 0.5);
    EXPECT_EQ(now->comments, u"from the brochure");
}

} // namespace
