// A method chosen over an earlier assessment in the real program, offscreen, by Qt clicks: the
// row of the new method, "Some preference information may be lost. OK?" answered OK, then one
// click on Assess opens the method's window (SMARTER for the overall goal's weights, the AHP
// matrix for Comfort's SUF). By hand, Assess pressed as the question comes waits for its answer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "app/assess/AHPSpread.h"
#include "app/assess/MUFSheet.h"
#include "app/assess/SmarterAss.h"
#include "app/assess/SufAssDlg.h"
#include "app/resources/AssessDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/KeyboardThroughX.h"
#include "app/tests/qt/PlayedSteps.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/text.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CButton.h"
#include "platform/core/CListBox.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/XInput.h"
#include "platform/qt/XStacking.h"

namespace {

using namespace platform::qt::testing;
using namespace programtest;

class MethodChangeProgram : public ProgramTest {
protected:
    MethodChangeProgram() : ProgramTest("qzn60-method-change-qt") {}

    // The user's click on the row with the text; the confirmation it asks is answered OK.
    void ChooseConfirmed(CWnd& pane, int list, std::u16string_view text) {
        auto* box = pane.GetDlgItemAs<CListBox>(list);
        ASSERT_NE(box, nullptr);
        const int row = box->FindStringExact(-1, text);
        ASSERT_GE(row, 0) << base::toUtf8(text);
        auto asked = std::make_shared<bool>(false);
        WhenModalShown([asked] {
            *asked = ModalText() == u"Some preference information may be lost. OK?";
            AnswerModal(IDOK);
        });
        ChooseRow(*box, row);
        ASSERT_TRUE(WaitUntil([&] { return *asked; })) << "no confirmation";
        Settle();
    }
};

TEST_F(MethodChangeProgram, SmarterOverAnAssessedMufOpensOnTheFirstAssess) {
    StartWithCopyOf("car-purchase.qzn");
    MUFSheet* sheet = &WeightsPane();
    Pick(sheet->weights, IDC_MUF_GOALS, u"OVERALL");
    theAnalysis->g(0)->muffor(theAnalysis->curtrades())->status = 2;
    ChooseConfirmed(sheet->weights, IDC_WEIGHTS_METHODS, u"Smarter Method (rank order centroid)");
    EXPECT_EQ(theAnalysis->g(0)->muffor(theAnalysis->curtrades())->isA(), cid::smartermuf);
    auto* assess = sheet->weights.GetDlgItemAs<CButton>(IDC_WEIGHTS_ASSESS);
    ASSERT_NE(assess, nullptr);
    Click(*assess);
    EXPECT_NE(WaitForView<SmarterAss>(), nullptr) << "no window after one Assess; on top: \""
                                     << base::toUtf8(ModalText()) << "\"";
}

// By hand, through the X server: Smarter chosen over the assessed weights, Assess pressed 0.35 s
// later, and the question that came meanwhile answered by a click. After OK the SMARTER window
// opens; after Cancel none does, and the weights keep their method.
TEST_F(MethodChangeProgram, AssessPressedAsTheQuestionComesGoesOnAfterOk) {
    if (!UnderWindowManager() || !CanFakeInput())
        GTEST_SKIP() << "no window manager or no X server to click through (offscreen)";
    StartWithCopyOf("car-purchase.qzn");
    MUFSheet* sheet = &WeightsPane();
    Pick(sheet->weights, IDC_MUF_GOALS, u"OVERALL");
    auto* methods = sheet->weights.GetDlgItemAs<CListBox>(IDC_WEIGHTS_METHODS);
    auto* assess = sheet->weights.GetDlgItemAs<CButton>(IDC_WEIGHTS_ASSESS);
    ASSERT_TRUE(methods && assess);
    const int smarter = methods->FindStringExact(-1, u"Smarter Method (rank order centroid)");
    ASSERT_GE(smarter, 0);
    using Clock = std::chrono::steady_clock;
    for (const int answer : {IDCANCEL, IDOK}) {
        muf* weights = theAnalysis->g(0)->muffor(theAnalysis->curtrades());
        weights->status = 2;
        const std::uint16_t kind = weights->isA();
        frame().lastView = nullptr;
        Clock::time_point chosen, pressed;
        const std::string stuck = playedsteps::Play(
            {{"the weights pane", [] { return true; },
              [&] {
                  typedinput::ClickAt(ShownRowScreenRect(*methods, smarter));
                  chosen = Clock::now();
              }},
             {"0.35 s after the choice",
              [&] { return Clock::now() - chosen >= std::chrono::milliseconds(350); },
              [&] {
                  typedinput::ClickAt(ShownScreenRect(*assess));
                  pressed = Clock::now();
              }},
             {"the question on the screen",
              [] {
                  return ModalText() == u"Some preference information may be lost. OK?" &&
                         Viewable(ModalNativeWindow());
              },
              nullptr},
             // The user reads the question and answers it.
             {"a quarter second after the press",
              [&] { return Clock::now() - pressed >= std::chrono::milliseconds(250); },
              [answer] { typedinput::ClickAt(ModalAnswerScreenRect(answer)); }}},
            10000);
        ASSERT_EQ(stuck, "") << "answered " << answer;
        if (answer == IDOK) {
            EXPECT_NE(WaitForView<SmarterAss>(), nullptr)
                << "no window after Assess and OK; on top: \"" << base::toUtf8(ModalText()) << "\"";
            continue;
        }
        EXPECT_FALSE(WaitUntil([&] { return frame().lastView != nullptr; }, 2000))
            << "a window opened after Cancel";
        EXPECT_EQ(theAnalysis->g(0)->muffor(theAnalysis->curtrades())->isA(), kind)
            << "the weights' method changed after Cancel";
    }
}

TEST_F(MethodChangeProgram, AhpOverAnAssessedSufOpensOnTheFirstAssess) {
    StartWithCopyOf("car-purchase.qzn");
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"Common &Units ..."));
    auto* pane = dynamic_cast<SufAssDlg*>(&frame().m_wndSufPane);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ShownVisible(*pane); }));
    Settle();
    Pick(*pane, IDC_SUF_MEASURES, u"Comfort");
    measure* comfort = theAnalysis->m(theAnalysis->measures.getstrindex(u"Comfort"));
    ASSERT_GT(theAnalysis->curtrades()->sufs.s(comfort->index)->status, 0);
    ChooseConfirmed(*pane, IDC_SUF_METHODS, u"Analytic Hierarchy Process");
    auto* assess = pane->GetDlgItemAs<CButton>(IDC_SUF_ASSESS);
    ASSERT_NE(assess, nullptr);
    Click(*assess);
    EXPECT_NE(WaitForView<AHPSpread>(), nullptr) << "no window after one Assess; on top: \""
                                    << base::toUtf8(ModalText()) << "\"";
}

} // namespace
