// The tradeoff windows' fixture: the program with its own tradeoff windows, an analysis of
// measures running 0 to 100 (linear, more is better) under the overall goal's additive MUF,
// a watcher window that records hints, and helpers that drive the windows as a user does.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/assess/TradeAssess.h"
#include "app/assess/TradeReview.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/TradeoffHandOver.h"
#include "app/tests/views/ViewHarness.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"

namespace tradetest {

class TradeoffFixture : public viewtest::ViewHarness {
protected:
    ~TradeoffFixture() override {
        if (HeldTradeoffOwned()) DestroyHeldTradeoff();
        theHeldTradeoff = nullptr;
        theStoredTradeoff = nullptr;
        DestroyConsistencyCopy();
    }
    // count measures m0, m1 ... (0 to 100, more is better) under the overall goal.
    void Begin(int count = 2) {
        Start({{996, shelltest::TitledView(u"Watcher", kGraphicView)}});
        qznanalysis& a = *theAnalysis;
        for (int i = 0; i < count; ++i) {
            measure* m = i < a.nummeas() ? a.m(i) : shelltest::AddMeasure(a, nullptr);
            m->setname(base::format(u"m%d", i + 1).c_str());
            m->rangelow = 0;
            m->rangehigh = 100;
            m->morebetter = true;
            Set()->sufs.set(makesuf(m), m->index);
        }
        while (a.numalts() > 0)
            a.delalt(a.a(0), false);
        a.setcurgoal(0);
        CFrameWnd* watching = theMainFrame->OpenWindow(996, false);
        watcher = dynamic_cast<shelltest::TestView*>(watching->GetActiveView());
        watcher->updates.clear();
    }
    tradeset* Set() { return theAnalysis->curtrades(); }
    addmuf* Muf() { return dynamic_cast<addmuf*>(Set()->mufs.mu(0)); }
    measure* M(int i) { return theAnalysis->m(i); }
    // A tradeoff between two measures, stored in the MUF's list when store is set.
    trade* Tradeoff(int first, int second, double a1, double a2, double b1, double b2,
                    bool store) {
        auto* t = new trade(theAnalysis);
        t->tgoal = theAnalysis->g(0);
        t->mufmem1 = t->mem1 = M(first);
        t->mufmem2 = t->mem2 = M(second);
        t->levA1 = a1;
        t->levA2 = a2;
        t->levB1 = b1;
        t->levB2 = b2;
        t->setname(nullptr);
        if (store) Muf()->trades.Add(t);
        return t;
    }
    // The window the last command opened, as class V (the test fails without one).
    template <class V> V& Window() {
        platform::PumpMessages();
        auto* v = dynamic_cast<V*>(theMainFrame->lastView);
        if (!v) throw std::runtime_error("the expected window did not open");
        view = v;
        frameWnd = v->GetParentFrame();
        Resize(900, 800);
        return *v;
    }
    // Sends a window's button or command and lets the main frame run what it posted.
    void PressButton(CView& v, int id) {
        v.SendMessage(WM_COMMAND, id, 0);
        platform::PumpMessages();
    }
    // Runs the weights pane's Tradeoffs step (the pair dialog opens with the script).
    void StartTradeoffs() {
        theAnalysis->assessstate = 3;
        theMainFrame->ContinueWeightAssessment();
        platform::PumpMessages();
    }
    static CListBox& ListOf(CDialog& d, int id) { return *d.GetDlgItemAs<CListBox>(id); }
    static std::vector<std::u16string> Lines(CDialog& d, int id) {
        std::vector<std::u16string> lines;
        CListBox& list = ListOf(d, id);
        for (int i = 0; i < list.GetCount(); ++i)
            lines.push_back(list.GetText(i));
        return lines;
    }
    bool Painted(const std::u16string& text) {
        for (const std::u16string& t : PaintedTexts())
            if (t.find(text) != std::u16string::npos) return true;
        return false;
    }
    std::vector<int> Hints() {
        std::vector<int> hints;
        for (auto& u : watcher->updates)
            hints.push_back(static_cast<int>(u.hint));
        return hints;
    }
    // Drags a point of the assessment window from one drawing point to another.
    void DragPoint(int fromX, int fromY, int toX, int toY) {
        Drag(ClientOf(fromX, fromY), ClientOf(toX, toY));
        platform::PumpMessages();
    }

    shelltest::TestView* watcher = nullptr;
};

} // namespace tradetest
