// The uncertainty windows of the real program on the Qt backend, offscreen, used as a new user
// would: the supplier example opened, 1,000 trials set in the simulation preferences, the
// uncertainty summary on the overall goal checked against the model's own simulation, the
// simulation graph and the assessment summary opened and pictured.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/resources/ResourceIds.h"
#include "app/resources/UncertaintyDialogIds.h"
#include "app/results/AltUncWin.h"
#include "app/results/AssessmentSummary.h"
#include "app/results/CUncSumWin.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "platform/core/CListBox.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

class UncertaintyProgram : public ProgramTest {
protected:
    UncertaintyProgram() : ProgramTest("qzn60-unc-qt") {}
    template <class View> View* Opened() {
        View* view = nullptr;
        EXPECT_TRUE(WaitUntil([&] { return (view = dynamic_cast<View*>(frame().lastView)); }))
            << "the window did not open";
        Settle();
        return view;
    }
    void Keep(const fs::path& shot, const char* suffix) {
        if (const char* keep = std::getenv("QZN_KEEP_SCREENSHOT"))
            fs::copy_file(shot, std::string(keep) + suffix, fs::copy_options::overwrite_existing);
    }
};

TEST_F(UncertaintyProgram, SimulatesSummarisesAndReports) {
    Start();
    OpenExample("supplier-choice.qzn");
    platform::ScriptedResponder user{platform::testing::FailTest()};
    platform::ServiceScope answering{{.dialogs = &user}};

    // Preferences > Simulation Preferences: 1,000 trials.
    user.RunDialog(IDD_SIMULATION_OPTIONS, [](CDialog& d) {
        d.SetDlgItemText(IDC_SIM_TRIALS, u"1000");
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Preferences"), u"&Simulation Preferences"));
    Settle();
    ASSERT_EQ(theAnalysis->simruns, 1000);

    // Results > Uncertainty Summary on the overall goal, as utilities.
    user.RunDialog(IDD_UNCERTAINTY_SUMMARY_OPTIONS, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemAs<CListBox>(IDC_UNC_MEMBERS)->GetCurSel(), 0);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Re&sults"), u"&Uncertainty Summary"));
    auto* summary = Opened<CUncSumWin>();
    ASSERT_NE(summary, nullptr);
    std::vector<CUncSumWin::Row> rows;
    std::u16string note;
    ASSERT_TRUE(summary->ComputeStatistics(rows, note));
    // The start-up's median against the model's own simulation of it.
    alter* startup = theAnalysis->a(3);
    auto row = std::find_if(rows.begin(), rows.end(),
                            [&](const CUncSumWin::Row& r) { return r.alternative == startup; });
    ASSERT_NE(row, rows.end());
    ASSERT_TRUE(row->uncertain);
    startup->simulate(theAnalysis->g(0), true, nullptr);
    char16_t* median = stru(startup->results->d(500), theAnalysis);
    EXPECT_EQ(row->figures[2], std::u16string(median));
    dllfree(median);
    summary->GetParentFrame()->SendMessage(WM_CLOSE);
    Settle();

    // Results > Alternative Uncertainty Graph of the start-up on the overall goal.
    user.RunDialog(IDD_SIMULATION_GRAPH_OPTIONS, [](CDialog& d) {
        d.GetDlgItemAs<CListBox>(IDC_SIM_GRAPH_ALTERNATIVES)->SelectString(-1, u"Start-up");
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Re&sults"), u"A&lternative Uncertainty Graph"));
    auto* graph = Opened<AltUncWin>();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->alternative, startup);
    Settle();
    const fs::path graphShot = folder / "simulation-graph.png";
    ASSERT_TRUE(platform::qt::SaveScreenshot(frame(), graphShot));
    Keep(graphShot, "");
    graph->GetParentFrame()->SendMessage(WM_CLOSE);
    Settle();

    // Review > Assessment Summary.
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Review"), u"&Assessment Summary"));
    auto* report = Opened<AssessmentSummary>();
    ASSERT_NE(report, nullptr);
    EXPECT_GT(report->picture->Count(), 10);
    Settle();
    const fs::path reportShot = folder / "assessment-summary.png";
    ASSERT_TRUE(platform::qt::SaveScreenshot(frame(), reportShot));
    Keep(reportShot, ".assessment.png");
    EXPECT_TRUE(user.Done());
}

} // namespace
