// The program started headless on the example portfolio analysis, for the tests of the
// portfolio windows and dialogs.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/views/ViewHarness.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"

namespace portfoliotest {

// Budget 0 (a literal 0 would also name the member overload).
inline scenarioBudget* FirstBudget(Scenario* s) {
    const int first = 0;
    return s->getBudget(first);
}

class ExampleProgram : public viewtest::ViewHarness {
protected:
    void SetUp() override {
        Start(extraViews);
        OpenExample("project-portfolio.qzn");
        scenario = theAnalysis->scen(theAnalysis->curscen);
        ASSERT_NE(scenario, nullptr);
        theCurrentDoc->SetModifiedFlag(false);
    }
    // A stored portfolio of the current scenario selecting the items given.
    void StorePortfolio(const std::vector<int>& picks) {
        auto* p = new portfolio(0, theAnalysis);
        p->init(scenario);
        for (int i : picks)
            p->flags.set(1, i);
        delete scenario->portfolio;
        scenario->portfolio = p;
    }
    // Deletes the scenario as the scenarios dialog does: out of the list, the windows told, the
    // deletion announced, then freed.
    void DeleteScenario() {
        scenarioarr& scenarios = theAnalysis->scenarios;
        scenarios.SetOwnsElements(false);
        scenarios.Detach(scenario);
        scenarios.SetOwnsElements(true);
        std::unique_ptr<Scenario> gone(scenario);
        theMainFrame->ObjectsRemoved({scenario});
        theMainFrame->changedScenario = scenario;
        theMainFrame->AnalysisChanged(1, nullptr);
        scenario = nullptr;
        platform::PumpMessages();
    }
    Scenario* scenario = nullptr;
    // Window kinds of the test's own, given to the program as it starts.
    std::vector<std::pair<int, CDocTemplate::ViewFactory>> extraViews;
};

} // namespace portfoliotest
