// Opening the weight and SUF assessment windows of car-purchase.qzn the way the panes do, and
// typing into their value boxes.
#pragma once

#include <stdexcept>
#include <string>

#include "app/assess/DirectAssWin.h"
#include "app/assess/MUFSheet.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/QZEdit.h"
#include "app/tests/views/ViewHarness.h"
#include "model/core/goal.h"
#include "model/core/nvect.h"
#include "model/core/qzint.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"
#include "platform/tests/TestSupport.h"

namespace assesstest {

class WeightWindows : public viewtest::ViewHarness {
protected:
    void Begin() {
        Start();
        OpenExample("car-purchase.qzn");
    }
    goal* Goal(const char16_t* name) {
        goal* g = theAnalysis->g(theAnalysis->goals.getstrindex(name));
        if (!g) throw std::runtime_error("no such goal");
        return g;
    }
    // The goal's MUF in the current set, of the kind (replaced when it is another).
    muf* MufOfKind(goal* g, int classId) {
        muf* m = g->muffor(theAnalysis->curtrades());
        if (m->isA() != classId) m = ReplaceMufByKind(m, classId, theAnalysis);
        return m;
    }
    // The window the weights flow opens for the step (0 SMART, 1 SMARTER, 2 direct entry).
    template <class View> View& OpenWeights(goal* g, int step) {
        // The pane takes its own goal as the current one when it goes; the test's comes after.
        frame().HideWeightsPane();
        theAnalysis->setcurgoal(g->index);
        theAnalysis->assessstate = step;
        frame().ContinueWeightAssessment();
        platform::PumpMessages();
        auto* opened = dynamic_cast<View*>(frame().lastView);
        if (!opened) throw std::runtime_error("no weight window opened");
        view = opened;
        frameWnd = opened->GetParentFrame();
        Resize(1000, 800);
        return *opened;
    }
    // Types the text into the box of the member (MUF member index).
    static void Type(DirectAssWin& w, int member, const char16_t* text) {
        for (int row = 0; row < w.Rows(); ++row)
            if (w.MemberOfRow(row) == member) {
                platform::testing::TypeOver(*w.edits[static_cast<std::size_t>(row)], text);
                return;
            }
        throw std::runtime_error("no row for the member");
    }
    static double Weight(muf* m, int member) { return m->weights.d(member); }
};

} // namespace assesstest
