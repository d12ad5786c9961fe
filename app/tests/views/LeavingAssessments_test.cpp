// Leaving an assessment window without a change changes nothing. Every assessment window, each
// SUF kind and each weighting method, is opened as the user opens it (Assess > Weights or
// Assess > Common Units, the goal or measure and its method picked, Assess; the tradeoffs'
// pairs dialog and the review of a stored tradeoff from there) on an analysis opened through
// File > Open: an example as it comes, or a file the program itself made by assessing the method
// and saving, with numbers typed into the window's boxes where the file is about them (a curve
// through a midpoint, weights that sum to 1 within rounding, utilities on another scale). Each
// way out the window offers (Cancel; Done, and the OK that confirms it; every box passed
// through with Tab, then Done and OK; the close box) leaves the document unmodified, so that
// File > Exit asks nothing, and the analysis saves to the bytes it saved to when it was opened.
// A real change made in each window still marks the document changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/assess/MUFSheet.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CQzn60Doc.h"
#include "app/tests/views/PassingThrough.h"
#include "app/views/CQZNAssess.h"
#include "model/core/analysis.h"
#include "platform/core/CButton.h"
#include "platform/core/CListBox.h"
#include "platform/tests/TestSupport.h"

namespace leaving {

using passing::PassingThroughTest;
using passing::ReadAll;
namespace fs = std::filesystem;

enum class Pane { kWeights, kSufs };

// What the user assesses: the goal's weights or the measure's SUF, by the method's row.
struct Subject {
    Pane pane;
    const char16_t* name;
    const char16_t* method;
};

// The window a subject's Assess opens, or the tradeoffs' pairs dialog with a stored tradeoff
// reviewed from it.
enum class Opens { kWindow, kPairsDialog, kReview };

enum class Way { kCancel, kDone, kBoxesThenDone, kCloseBox };

const char* WayName(Way w) {
    switch (w) {
    case Way::kCancel:
        return "Cancel";
    case Way::kDone:
        return "Done";
    case Way::kBoxesThenDone:
        return "BoxesThenDone";
    case Way::kCloseBox:
        return "CloseBox";
    }
    return "";
}

// A box of a window typed over and left with Tab: its place among the boxes shown, the text.
struct Typed {
    int box;
    const char16_t* text;
};

// An assessment made before the file is opened: the subject's window, the texts typed into
// its boxes in turn, then Done and OK.
struct Made {
    Made(Subject s, std::vector<Typed> t = {}) : subject(s), typed(std::move(t)) {}
    Subject subject;
    std::vector<Typed> typed;
};

struct Case {
    const char* name;
    const char* example;
    // Assessed and saved before the file is opened; none opens the example.
    std::vector<Made> made;
    Subject subject;
    Opens opens = Opens::kWindow;
    // Done stores what the window shows as complete, a change when the subject was not: such a
    // window is only left without storing.
    bool stored = true;
    // A setting changed once the assessments are made, before the file is saved.
    std::function<void(analysis&)> setting = nullptr;
};

const char16_t kSmart[] = u"Smart Method (swing weights)";
const char16_t kSmarter[] = u"Smarter Method (rank order centroid)";
const char16_t kDirectWeights[] = u"Direct Entry (additive)";
const char16_t kBalanceBeam[] = u"Balance Beam";
const char16_t kAhpWeights[] = u"Analytic Hierarchy Process (AHP)";
const char16_t kTradeoffs[] = u"Tradeoffs";
const char16_t kSuf[] = u"SUF";
const char16_t kBalanceSuf[] = u"Balance Beam SUF";
const char16_t kAhpSuf[] = u"Analytic Hierarchy Process";
const char16_t kDirectSuf[] = u"Direct Assessment";

Subject Weights(const char16_t* method) {
    return {Pane::kWeights, u"OVERALL", method};
}
Subject Price(const char16_t* method) {
    return {Pane::kSufs, u"Price", method};
}

// The utility scale of Utility Preferences set to 0 to 100.
void HundredScale(analysis& a) {
    a.uscalelow = 0;
    a.uscalehigh = 100;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // The examples as they come: the overall goal weighted by tradeoffs, a labelled
        // measure assessed directly, the others' SUFs not started.
        {"CarsPriceSufNotStarted", "car-purchase.qzn", {}, Price(kSuf), Opens::kWindow, false},
        {"SuppliersDeliverySufNotStarted",
         "supplier-choice.qzn",
         {},
         {Pane::kSufs, u"Delivery time", kSuf},
         Opens::kWindow,
         false},
        {"CarsComfortDirectSuf", "car-purchase.qzn", {}, {Pane::kSufs, u"Comfort", kDirectSuf}},
        {"CarsTradeoffPairs", "car-purchase.qzn", {}, Weights(kTradeoffs), Opens::kPairsDialog},
        {"CarsTradeoffReview", "car-purchase.qzn", {}, Weights(kTradeoffs), Opens::kReview},
        {"SitesTradeoffReview", "site-selection.qzn", {}, Weights(kTradeoffs), Opens::kReview},
        // Files made to store each weighting method and each SUF kind.
        {"StoredSmart", "car-purchase.qzn", {Weights(kSmart)}, Weights(kSmart)},
        {"StoredSmarter", "car-purchase.qzn", {Weights(kSmarter)}, Weights(kSmarter)},
        {"StoredDirectWeights",
         "team-choice.qzn",
         {Weights(kDirectWeights)},
         Weights(kDirectWeights)},
        {"StoredBalanceBeamWeights",
         "car-purchase.qzn",
         {Weights(kBalanceBeam)},
         Weights(kBalanceBeam)},
        {"StoredAhpWeights", "car-purchase.qzn", {Weights(kAhpWeights)}, Weights(kAhpWeights)},
        {"StoredSuf", "car-purchase.qzn", {Price(kSuf)}, Price(kSuf)},
        {"StoredBalanceBeamSuf", "car-purchase.qzn", {Price(kBalanceSuf)}, Price(kBalanceSuf)},
        {"StoredAhpSuf", "car-purchase.qzn", {Price(kAhpSuf)}, Price(kAhpSuf)},
        {"StoredDirectSuf", "car-purchase.qzn", {Price(kDirectSuf)}, Price(kDirectSuf)},
        {"StoredLabelledAhpSuf",
         "car-purchase.qzn",
         {Subject{Pane::kSufs, u"Comfort", kAhpSuf}},
         {Pane::kSufs, u"Comfort", kAhpSuf}},
        // Numbers of an earlier session that the boxes show rounded, or that a window would
        // take back otherwise: a SUF curved through a midpoint the user typed, weights typed
        // that sum to 1 only within rounding, and, once the utility scale is set to 0 to 100
        // (the boxes show 100 u, read back as a hundredth), a curved SUF and the direct SUF
        // made from it.
        {"StoredCurvedSuf",
         "car-purchase.qzn",
         {{Price(kSuf), {{0, u"30000"}, {1, u"0.7"}}}},
         Price(kSuf)},
        {"StoredCurvedSufOnAHundredScale",
         "car-purchase.qzn",
         {{Price(kSuf), {{0, u"30000"}, {1, u"0.7"}}}},
         Price(kSuf),
         Opens::kWindow,
         true,
         HundredScale},
        {"StoredTypedDirectWeights",
         "car-purchase.qzn",
         {{Weights(kDirectWeights), {{0, u"0.1"}, {1, u"0.2"}, {2, u"0.3"}, {3, u"0.4"}}}},
         Weights(kDirectWeights)},
        {"StoredDirectSufOnAHundredScale",
         "car-purchase.qzn",
         {{Price(kSuf), {{0, u"20000"}, {1, u"0.8"}}}, Price(kDirectSuf)},
         Price(kDirectSuf),
         Opens::kWindow,
         true,
         HundredScale},
    };
    return cases;
}

struct Param {
    Case c;
    Way way;
};

void PrintTo(const Param& p, std::ostream* os) {
    *os << p.c.name << " left with " << WayName(p.way);
}

std::vector<Param> Params() {
    std::vector<Param> out;
    for (const Case& c : Cases())
        for (Way w : {Way::kCancel, Way::kDone, Way::kBoxesThenDone, Way::kCloseBox})
            if (c.stored || w == Way::kCancel || w == Way::kCloseBox) out.push_back({c, w});
    return out;
}

// The user who opens a case's analysis and assesses its subject.
class AssessmentUser : public PassingThroughTest {
protected:
    // The case's analysis opened through File > Open; the bytes it saves to then.
    void OpenCase(const Case& c) {
        OpenThroughFileOpen(c.example);
        if (!c.made.empty()) {
            for (const Made& m : c.made) {
                OpenSubject(m.subject, Opens::kWindow, false);
                CWnd* w = OpenedView();
                auto* assess = dynamic_cast<CQZNAssess*>(w);
                for (const Typed& t : m.typed) {
                    ASSERT_NE(assess, nullptr) << "no window to type into; " << Asked();
                    TypeIntoBox(*assess, t.box, t.text);
                    if (HasFatalFailure()) return;
                }
                if (w) LeaveWith(*w, Way::kDone);
                ASSERT_EQ(CQZNAssess::OpenAssessments(), 0) << "making the file; " << Asked();
            }
            if (c.setting) c.setting(*theAnalysis);
            SaveAndOpenCopy();
            if (HasFatalFailure()) return;
        }
        ASSERT_FALSE(theCurrentDoc->IsModified()) << "the file opens modified";
        bytesAtOpen = SavedBytes();
    }

    std::string SavedBytes() {
        const std::u16string file = Scratch("saved.qzn");
        EXPECT_TRUE(theAnalysis->saveqz(file.c_str()));
        return ReadAll(scratch.path() / "saved.qzn");
    }

    // Assess > Weights or Common Units, the subject and its method picked, Assess. The pairs
    // dialog of tradeoffs is taken with Done, or its first stored tradeoff reviewed and the
    // dialog that comes back after the review taken with Done. The pane shows the method the
    // analysis holds, unless it is to be changed.
    void OpenSubject(const Subject& s, Opens opens, bool held = true) {
        theMainFrame->lastView = nullptr;
        if (opens == Opens::kReview) {
            goAhead.scripts[IDD_TRADEOFF_PAIRS] = [this](CDialog& d) {
                goAhead.scripts[IDD_TRADEOFF_PAIRS] = [](CDialog& again) {
                    again.ClickButton(IDOK);
                };
                auto* previous = d.GetDlgItemAs<CListBox>(IDC_TRADEOFF_PREVIOUS);
                ASSERT_GT(previous->GetCount(), 0) << "no stored tradeoff to review";
                previous->UserSelect(0);
                d.ClickButton(IDC_TRADEOFF_REVIEW);
            };
        }
        const bool weights = s.pane == Pane::kWeights;
        ASSERT_TRUE(Command(weights ? ID_ASSESS_WEIGHTS : ID_ASSESS_SUFS));
        CPaneDialog* pane = &theMainFrame->m_wndSufPane;
        if (weights) pane = &dynamic_cast<MUFSheet&>(theMainFrame->m_wndWeightsPane).weights;
        PickRow(*pane, weights ? IDC_MUF_GOALS : IDC_SUF_MEASURES, s.name);
        const int methodList = weights ? IDC_WEIGHTS_METHODS : IDC_SUF_METHODS;
        auto* methods = pane->GetDlgItemAs<CListBox>(methodList);
        const int shown = methods ? methods->GetCurSel() : -1;
        if (held)
            EXPECT_EQ(shown >= 0 ? base::toUtf8(methods->GetText(shown)) : "",
                      base::toUtf8(s.method))
                << "the analysis does not hold the method; " << Asked();
        PickRow(*pane, methodList, s.method);
        pane->ClickButton(weights ? IDC_WEIGHTS_ASSESS : IDC_SUF_ASSESS);
        platform::PumpMessages();
    }

    CMavQZNView* OpenedView() {
        auto* opened = dynamic_cast<CMavQZNView*>(theMainFrame->lastView);
        if (!opened || !opened->GetParentFrame()) return nullptr;
        view = opened;
        viewHandle = opened->GetSafeHwnd();
        frameWnd = opened->GetParentFrame();
        Resize(1200, 900);
        return opened;
    }

    // The window's push button with the caption clicked as the mouse clicks it: the button
    // takes the keyboard first, so the box the user was in is left. False when it has none.
    bool ClickButton(CWnd& window, std::u16string_view caption) {
        for (CWnd* child : window.Children()) {
            auto* b = dynamic_cast<CButton*>(child);
            if (!b || b->GetWindowText() != caption) continue;
            const HWND h = b->GetSafeHwnd();
            b->SetFocus();
            platform::PumpMessages();
            if (CWnd::FromHandle(h) == b) b->Click();
            platform::PumpMessages();
            return true;
        }
        return false;
    }

    // The window left the way given. Done goes on through the window's confirming step (OK)
    // until the window is gone.
    void LeaveWith(CWnd& window, Way way) {
        const HWND frame = window.GetParentFrame()->GetSafeHwnd();
        viewHandle = window.GetSafeHwnd();
        if (way == Way::kBoxesThenDone) PassThroughBoxes();
        if (way == Way::kCloseBox) {
            if (CWnd* f = CWnd::FromHandle(frame)) f->SendMessage(WM_CLOSE);
        } else if (way == Way::kCancel) {
            ClickButton(window, u"Cancel");
        } else {
            for (int step = 0; step < 3 && ViewAlive(); ++step)
                if (!ClickButton(window, u"Done") && ViewAlive()) ClickButton(window, u"OK");
        }
        platform::PumpMessages();
    }

    // The text typed over the box (its place among the boxes shown) and the box left with Tab.
    void TypeIntoBox(CQZNAssess& w, int box, const char16_t* text) {
        std::vector<QZEdit*> shown;
        for (const auto& e : w.edits)
            if (e->IsWindowVisible()) shown.push_back(e.get());
        ASSERT_LT(box, static_cast<int>(shown.size())) << "the window has no such box";
        QZEdit& edit = *shown[box];
        ASSERT_NE(edit.GetWindowText(), text) << "the text typed is the one shown";
        edit.SetFocus();
        platform::PumpMessages();
        platform::testing::TypeOver(edit, text);
        platform::SendKeyDown(edit, VK_TAB);
        platform::PumpMessages();
    }

    // The subject's window opened; null, with a failure, when none came.
    CMavQZNView* OpenWindowOf(const Case& c) {
        OpenSubject(c.subject, c.opens);
        goAhead.scripts.erase(IDD_TRADEOFF_PAIRS);
        CMavQZNView* opened = OpenedView();
        EXPECT_NE(opened, nullptr) << "no assessment window opened; " << Asked();
        return opened;
    }

    std::string bytesAtOpen;
};

class LeavingAssessment : public AssessmentUser, public ::testing::WithParamInterface<Param> {};

TEST_P(LeavingAssessment, ChangesNothing) {
    const Case& c = GetParam().c;
    OpenCase(c);
    if (HasFatalFailure()) return;
    if (c.opens == Opens::kPairsDialog) {
        goAhead.scripts[IDD_TRADEOFF_PAIRS] = [way = GetParam().way](CDialog& d) {
            if (way == Way::kCloseBox) d.SendMessage(WM_CLOSE);
            else d.ClickButton(way == Way::kCancel ? IDCANCEL : IDOK);
        };
    }
    OpenSubject(c.subject, c.opens);
    CMavQZNView* opened = c.opens == Opens::kPairsDialog ? nullptr : OpenedView();
    if (c.opens != Opens::kPairsDialog) {
        ASSERT_NE(opened, nullptr) << "no assessment window opened; " << Asked();
        LeaveWith(*opened, GetParam().way);
    }
    goAhead.scripts.erase(IDD_TRADEOFF_PAIRS);
    EXPECT_EQ(CQZNAssess::OpenAssessments(), 0) << "the window is still open; " << Asked();
    EXPECT_FALSE(theAnalysis->assessing);
    EXPECT_FALSE(theCurrentDoc->IsModified()) << "the analysis is marked changed; " << Asked();
    EXPECT_TRUE(SavedBytes() == bytesAtOpen) << "the analysis saves to other bytes";
}

INSTANTIATE_TEST_SUITE_P(Table, LeavingAssessment, ::testing::ValuesIn(Params()),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             return std::string(info.param.c.name) + "_" +
                                    WayName(info.param.way);
                         });

// ---- a real change ----

// What the user changes in the window before Done (and the OK that confirms it): the text typed
// over one of its boxes, or the button pressed; none stores a SUF not started as it is shown.
struct Change {
    const char* caseName;
    int box = -1;
    const char16_t* typed = u"";
    const char16_t* button = u"Done";
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.caseName;
}

const std::vector<Change>& Changes() {
    static const std::vector<Change> changes = {
        {"CarsPriceSufNotStarted"},
        {"CarsComfortDirectSuf", 1, u"0.7"},
        {"CarsTradeoffReview", -1, u"", u"Delete"},
        {"StoredSmart", 1, u"60"},
        {"StoredDirectWeights", 1, u"0.4"},
        {"StoredSuf", 1, u"0.6"},
        {"StoredDirectSuf", 1, u"0.5"},
        {"StoredCurvedSuf", 0, u"25000"},
        {"StoredCurvedSufOnAHundredScale", 1, u"60"},
        {"StoredTypedDirectWeights", 0, u"0.5"},
        {"StoredDirectSufOnAHundredScale", 1, u"50"},
    };
    return changes;
}

const Case& CaseNamed(const char* name) {
    for (const Case& c : Cases())
        if (std::string(c.name) == name) return c;
    throw std::invalid_argument(name);
}

class ChangingAssessment : public AssessmentUser, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangingAssessment, MarksTheAnalysisChanged) {
    const Change& change = GetParam();
    const Case& c = CaseNamed(change.caseName);
    OpenCase(c);
    if (HasFatalFailure()) return;
    CMavQZNView* opened = OpenWindowOf(c);
    ASSERT_NE(opened, nullptr);
    if (change.box >= 0) {
        auto* w = dynamic_cast<CQZNAssess*>(opened);
        ASSERT_NE(w, nullptr);
        TypeIntoBox(*w, change.box, change.typed);
        if (HasFatalFailure()) return;
    }
    EXPECT_FALSE(theCurrentDoc->IsModified()) << "opening the window or typing marked the analysis changed";
    ASSERT_TRUE(ClickButton(*opened, change.button)) << base::toUtf8(change.button);
    if (ViewAlive()) LeaveWith(*opened, Way::kDone);
    EXPECT_EQ(CQZNAssess::OpenAssessments(), 0) << "the window is still open; " << Asked();
    EXPECT_TRUE(theCurrentDoc->IsModified()) << "the change is not marked; " << Asked();
    EXPECT_FALSE(SavedBytes() == bytesAtOpen) << "nothing was changed";
}

INSTANTIATE_TEST_SUITE_P(Table, ChangingAssessment, ::testing::ValuesIn(Changes()),
                         [](const ::testing::TestParamInfo<Change>& info) {
                             return std::string(info.param.caseName);
                         });

} // namespace leaving
