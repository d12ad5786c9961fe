// The "Assess SUFs" pane: methods by measure kind, replacing SUFs, asking before an assessed
// SUF is given up, and the weights recomputed when it hides.
#include "app/assess/SufAssDlg.h"

#include <gtest/gtest.h>

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/HelpWindow.h"
#include "app/tests/views/ViewHarness.h"
#include "model/core/classids.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"
#include "platform/core/HtmlText.h"

namespace {

// Plays a user working in the pane on an example document: picks a measure, picks a method for it,
// then compares the model's SUF with the pane's lists and status text. Picking a method can
// replace the SUF object, so the tests fetch it again from the current set where a replacement is
// possible. An expected question is scripted before the click that raises it. Hiding the pane is
// the step that recomputes the weights and marks the document.
class SufPane : public viewtest::ViewHarness {
protected:
    void SetUp() override {
        // The view registered for 175 is a test view; AssessOpensTheEditorOnACopy recognises it
        // later by this title.
        Start({{175, shelltest::TitledView(u"SUF editor", kGraphicView)}});
        OpenExample("car-purchase.qzn");
        ASSERT_TRUE(Command(ID_ASSESS_SUFS));
        pane = dynamic_cast<SufAssDlg*>(&frame().m_wndSufPane);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use pane
        // without checking it again.
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->IsVisible());
    }
    CListBox& List(int id) { return *pane->GetDlgItemAs<CListBox>(id); }
    std::vector<std::u16string> Methods() {
        std::vector<std::u16string> texts;
        for (int i = 0; i < List(IDC_SUF_METHODS).GetCount(); ++i)
            texts.push_back(List(IDC_SUF_METHODS).GetText(i));
        return texts;
    }
    void PickMeasure(const char16_t* name) {
        // The search from -1 covers the whole list and needs the full text, so "SUF" doesn't stop
        // at "AHP SUF".
        List(IDC_SUF_MEASURES).UserSelect(List(IDC_SUF_MEASURES).FindStringExact(-1, name));
        platform::PumpMessages();
    }
    void PickMethod(const char16_t* text) {
        List(IDC_SUF_METHODS).UserSelect(List(IDC_SUF_METHODS).FindStringExact(-1, text));
        platform::PumpMessages();
    }
    // Goes from name to measure to the SUF stored under the measure's index. The pointer is the
    // set's SUF only until another kind is picked.
    suf* SufOf(const char16_t* name) {
        measure* m = theAnalysis->m(theAnalysis->measures.getstrindex(name));
        return theAnalysis->curtrades()->sufs.s(m->index);
    }
    std::u16string Status() { return pane->GetDlgItem(IDC_SUF_STATUS)->GetWindowText(); }
    SufAssDlg* pane = nullptr;
};

TEST_F(SufPane, OffersTheMethodsOfTheMeasureKind) {
    PickMeasure(u"Comfort");
    std::vector<std::u16string> labels = Methods();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels.front(), u"Direct Assessment");
    PickMeasure(u"Safety");
    std::vector<std::u16string> numeric = Methods();
    ASSERT_EQ(numeric.size(), 7u);
    EXPECT_EQ(numeric.front(), u"SUF");
    EXPECT_EQ(numeric.back(), u"Direct Assessment");
    // The selected row has to name the kind of SUF the measure has at present, not simply the
    // first method.
    EXPECT_EQ(List(IDC_SUF_METHODS).GetText(List(IDC_SUF_METHODS).GetCurSel()),
              SufOf(u"Safety")->nameOf());
}

TEST_F(SufPane, AhpModesKeepTheObjectAndAnotherKindReplacesIt) {
    PickMeasure(u"Safety");
    PickMethod(u"Adjusted AHP");
    suf* adjusted = SufOf(u"Safety");
    ASSERT_EQ(adjusted->isA(), cid::ahpaltsuf);
    PickMethod(u"Ideal AHP");
    // Both AHP modes are one class, so the switch keeps the object and changes only adjust, here
    // to 2. "AHP SUF" below is a different class and needs a new object.
    EXPECT_EQ(SufOf(u"Safety"), adjusted);
    EXPECT_EQ(static_cast<ahpaltsuf*>(adjusted)->ahpmat->adjust, 2);
    PickMethod(u"AHP SUF");
    EXPECT_EQ(SufOf(u"Safety")->isA(), cid::ahpsuf);
    PickMethod(u"SUF");
    suf* plain = SufOf(u"Safety");
    EXPECT_EQ(plain->isA(), cid::suf);
    PickMethod(u"SUF");
    EXPECT_EQ(SufOf(u"Safety"), plain) << "re-picking the present kind keeps the SUF";
}

// An assessed SUF is not given up without the user's word; Cancel puts the row back.
TEST_F(SufPane, AsksBeforeReplacingAnAssessedSuf) {
    PickMeasure(u"Safety");
    suf* assessed = SufOf(u"Safety");
    assessed->status = 2;
    // The status was written straight into the model, so the test leaves the measure and comes
    // back to make the pane read it again.
    PickMeasure(u"Price");
    PickMeasure(u"Safety");
    EXPECT_EQ(Status(), u"Completed");
    user.ExpectMessageBox(u"Some preference information may be lost. OK?", IDCANCEL);
    PickMethod(u"Direct Assessment");
    EXPECT_EQ(SufOf(u"Safety"), assessed);
    // The user's click had already moved the selection to "Direct Assessment"; after Cancel it
    // must agree with the kept SUF again.
    EXPECT_EQ(List(IDC_SUF_METHODS).GetText(List(IDC_SUF_METHODS).GetCurSel()), u"SUF");
    user.ExpectMessageBox(u"Some preference information may be lost. OK?", IDOK);
    PickMethod(u"Direct Assessment");
    // From here on assessed is no longer the set's SUF, so the new one is fetched by name.
    EXPECT_EQ(SufOf(u"Safety")->isA(), cid::directsuf);
    EXPECT_EQ(Status(), u"Not Started");
}

TEST_F(SufPane, HidingRecomputesTheWeightsAndResetAsks) {
    // Set by hand so that the cleared flag proves that hiding did the recomputation.
    theAnalysis->wtsstale = true;
    frame().HideSufPane();
    EXPECT_FALSE(theAnalysis->wtsstale);
    EXPECT_FALSE(frame().sufPaneShown);
    ASSERT_TRUE(Command(ID_ASSESS_SUFS));
    PickMeasure(u"Safety");
    suf* s = SufOf(u"Safety");
    s->status = 2;
    user.ExpectMessageBox(u"Reset SUF for Safety?", IDNO);
    pane->ClickButton(IDC_SUF_RESET);
    EXPECT_EQ(s->status, 2);
    user.ExpectMessageBox(u"Reset SUF for Safety?", IDYES);
    pane->ClickButton(IDC_SUF_RESET);
    // Reading through the old pointer relies on Reset working on the SUF in place: status goes
    // from 2 to 0 in the same object.
    EXPECT_EQ(s->status, 0);
    EXPECT_EQ(Status(), u"Not Started");
}

// Hiding stores only what the pane changed: a pane only looked at leaves the weights as they
// were and the document unmarked; a method chosen in it is announced and marks the document.
TEST_F(SufPane, HidingStoresOnlyWhatThePaneChanged) {
    frame().HideSufPane();
    EXPECT_FALSE(theCurrentDoc->IsModified());
    ASSERT_TRUE(Command(ID_ASSESS_SUFS));
    PickMeasure(u"Safety");
    PickMethod(u"AHP SUF");
    // The new method is picked, but the document stays unmarked until the pane hides.
    EXPECT_FALSE(theCurrentDoc->IsModified());
    frame().HideSufPane();
    EXPECT_EQ(SufOf(u"Safety")->isA(), cid::ahpsuf);
    EXPECT_TRUE(theCurrentDoc->IsModified());
}

// The pane's Help button shows the page that tells how to assess a SUF in the pane.
TEST_F(SufPane, HelpShowsThePageOfThePane) {
    ASSERT_EQ(HelpWindow::Current(), nullptr);
    pane->ClickButton(IDHELP);
    platform::PumpMessages();
    HelpWindow* help = HelpWindow::Current();
    ASSERT_NE(help, nullptr) << "Help in the pane showed nothing";
    const std::u16string& url = help->Browser().LocationURL();
    // The page name follows the last "::", and the 2 skips both colons. Without a "::", npos + 2
    // wraps round to 1 and the comparison is made with nearly the whole address.
    EXPECT_EQ(url.substr(url.rfind(u"::") + 2), kCommonUnitsTopic);
    EXPECT_TRUE(help->Browser().PageFound());
    EXPECT_NE(platform::ParseHtml(help->Browser().Html()).PlainText().find(u"Assess SUFs"),
              std::u16string::npos);
    // Closed here because HelpWindow::Current() is shared, and this test itself starts by
    // requiring that no help window is open.
    help->SendMessage(WM_CLOSE);
    platform::PumpMessages();
}

TEST_F(SufPane, AssessOpensTheEditorOnACopy) {
    PickMeasure(u"Safety");
    pane->ClickButton(IDC_SUF_ASSESS);
    platform::PumpMessages();
    EXPECT_FALSE(pane->IsVisible());
    auto* view = shelltest::ActiveTestView(frame());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title, u"SUF editor");
    ASSERT_NE(view->start.sufCopy, nullptr);
    // The editor gets an object of its own, so what is changed there doesn't reach the set's SUF
    // directly.
    EXPECT_NE(view->start.sufCopy.get(), SufOf(u"Safety"));
}

} // namespace
