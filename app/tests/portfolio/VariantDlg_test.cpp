// The variants dialog on the example portfolio analysis, run through the Portfolio menu's
// Define Alternative Variants.
#include <gtest/gtest.h>

#include "app/portfolio/VariantDlg.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/portfolio/ExampleFixture.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/variant.h"
#include "platform/core/CListBox.h"

namespace {

using VariantScript = std::function<void(VariantDlg&)>;

// Scripts run inside the dialog. A test queues one first and then calls Go, so the expectations in
// the script are checked while Go is running, and locals captured by reference are still alive.
// Each script ends by clicking a button that closes the dialog.
class VariantsDialog : public portfoliotest::ExampleProgram {
protected:
    void Queue(VariantScript script) {
        // The cast is to a reference, so a dialog of another class throws std::bad_cast instead of
        // running the script on the wrong object.
        user.RunDialog(VariantDlg::kTemplateId,
                       [script](CDialog& d) { script(dynamic_cast<VariantDlg&>(d)); });
    }
    void Go() {
        theMainFrame->SendMessage(WM_COMMAND, ID_DEFINE_VARIANTS, 0);
        platform::PumpMessages();
    }
    // A set for the alternative with n variants besides its identity variant.
    variantSet* Variants(alter* x, int n) {
        // A new set already holds its identity variant, so count() starts at 1: n = 3 gives four
        // variants, the added ones named with v1, v2 and v3. Number and name are both read before
        // the variant is added.
        auto* set = new variantSet(x, scenario, theAnalysis);
        for (int k = 0; k < n; ++k) {
            auto* v = new variant(set->count(), theAnalysis);
            v->alt = x;
            v->scenario = scenario;
            // Gives 0.5, 1.5, 2.5 and so on, so the added variants differ in cost from each other
            // and from the identity.
            v->costFactor = 0.5 + k;
            v->setname(base::format(u"%s-v%d", x->name(), set->count()).c_str());
            v->calcCosts();
            set->variants.add(v);
        }
        scenario->variantSets.savSet(x, set);
        return set;
    }
    // In Windows, SetCurSel sends no selection-change notification, so the handler is called by
    // hand, as a click would cause it to be.
    static void Choose(VariantDlg& d, alter* x) {
        auto* list = d.GetDlgItemAs<CListBox>(IDC_VARIANTS_ALTERNATIVES);
        list->SetCurSel(list->FindStringExact(-1, x->name()));
        d.OnSelectionChanged();
    }
};

TEST_F(VariantsDialog, StatusFollowsTheChosenAlternative) {
    alter* none = theAnalysis->a(0);
    alter* identityOnly = theAnalysis->a(1);
    alter* four = theAnalysis->a(2);
    Variants(identityOnly, 0);
    Variants(four, 3);
    // The check box depends on whether a set exists, not on its size: a set holding just the
    // identity already enables it.
    struct Case {
        alter* x;
        const char16_t* status;
        bool checkable;
    } cases[] = {{none, u"No variants defined", false},
                 {identityOnly, u"Only identity variant defined", true},
                 {four, u"4 variants defined", true}};
    Queue([&](VariantDlg& d) {
        for (const Case& c : cases) {
            Choose(d, c.x);
            EXPECT_EQ(d.alternative, c.x);
            EXPECT_EQ(d.GetDlgItemText(IDC_VARIANTS_STATUS), c.status);
            EXPECT_EQ(d.GetDlgItem(IDC_VARIANTS_MUST_SELECT)->IsWindowEnabled(), c.checkable);
        }
        d.ClickButton(IDCANCEL);
    });
    Go();
    EXPECT_FALSE(theCurrentDoc->IsModified()) << "looking changes nothing";
}

// Choosing another alternative writes the check box into the set of the one being left. Closing
// with Cancel afterwards does not take that back. The pointer from Variants still refers to the
// stored set, so the flag can be read through it.
TEST_F(VariantsDialog, MustSelectIsStoredWhenLeavingTheAlternative) {
    alter* first = theAnalysis->a(1);
    variantSet* set = Variants(first, 2);
    Queue([&](VariantDlg& d) {
        Choose(d, first);
        d.CheckDlgButton(IDC_VARIANTS_MUST_SELECT, BST_CHECKED);
        Choose(d, theAnalysis->a(0));
        d.ClickButton(IDCANCEL);
    });
    Go();
    EXPECT_TRUE(set->required);
    EXPECT_TRUE(theCurrentDoc->IsModified());
}

TEST_F(VariantsDialog, DeleteVariantsAsksAndDropsTheStoredPortfolio) {
    alter* x = theAnalysis->a(1);
    Variants(x, 2);
    StorePortfolio({});
    const std::u16string question = base::format(
        u"OK to delete all variants for %s for %s %s?", x->name(), scenario->name(),
        theAnalysis->word(vocab::scenario));
    // The two deletions use the queued answers in order, No and then Yes. The count includes the
    // identity: 2 added variants make 3, and after Yes it is 0, not 1, because the whole set goes.
    Queue([&](VariantDlg& d) {
        Choose(d, x);
        d.OnDeleteVariants();
        EXPECT_EQ(scenario->numVariants(x), 3) << "No keeps the variants";
        d.OnDeleteVariants();
        EXPECT_EQ(scenario->numVariants(x), 0);
        EXPECT_EQ(d.GetDlgItemText(IDC_VARIANTS_STATUS), u"No variants defined");
        d.ClickButton(IDCANCEL);
    });
    user.ExpectMessageBox(question, IDNO);
    user.ExpectMessageBox(question, IDYES);
    Go();
    EXPECT_EQ(scenario->portfolio, nullptr) << "its item numbers no longer hold";
}

TEST_F(VariantsDialog, WithoutAlternativesNoVariantsWindowOpens) {
    while (theAnalysis->numalts() > 0)
        theAnalysis->delalt(theAnalysis->a(0), false);
    // Counted after the alternatives are deleted, so the comparison covers just what the dialog
    // does. OK with nothing to choose must open no window.
    const int before = shelltest::ChildWindows(frame());
    Queue([&](VariantDlg& d) {
        EXPECT_EQ(d.alternative, nullptr);
        d.ClickButton(IDOK);
    });
    Go();
    EXPECT_EQ(shelltest::ChildWindows(frame()), before);
}

} // namespace
