// The main frame's model-editing commands of the Edit menu: Add, Modify, Delete, Delete All
// Alternatives, Add Ideal Alternative, Generate Random Alternatives and Change Measure Units.
#include "app/shell/CMainFrame.h"

#include <cmath>
#include <memory>

#include "app/shell/AlternativeEdits.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"

namespace {

// The object kinds of the Add, Modify and Delete dialog, left in the assessment state.
enum ObjectKind : int {
    // Numbering starts at 1 because AskObjectKind returns 0 for "nothing chosen", and OnModify and
    // OnDelete stop on that 0.
    kAlternativeKind = 1,
    kMeasureKind = 2,
    kCategoryKind = 3,
    kGoalKind = 4,
    kSetKind = 5,
};

// The dialog's modes.
constexpr int kAddMode = 1;
constexpr int kDeleteMode = 0x10000;
constexpr int kModifyMode = 3;

} // namespace

// The object kind the user chose in the Add, Delete or Modify dialog; 0 when none was.
static int AskObjectKind(CMainFrame* frame, int mode) {
    DialogRequest request;
    request.parent = frame;
    request.mode = mode;
    std::optional<int> result = RunDialog(kAddDlg, request);
    // An empty result compares unequal to IDOK, so a dialog that gave no answer counts as no
    // choice, just as Cancel does.
    if (result != IDOK || !theAnalysis) return 0;
    // The kind is left in assessstate after this returns, and its numbers overlap the weight step
    // codes: 3 is a category here but the tradeoffs step in the weights pane. OnAssessWeights
    // therefore needs its hand-over flag before it takes such a value for a step.
    return theAnalysis->assessstate;
}

// Both panes are hidden before the dialog opens, so they stay hidden even when the user cancels. A
// cancelled dialog yields 0, which matches no case, and the command ends there.
void CMainFrame::OnAdd() {
    HideWeightsPane();
    HideSufPane();
    switch (AskObjectKind(this, kAddMode)) {
    case kAlternativeKind:
        AddAlternative();
        break;
    case kMeasureKind:
        AddMeasure();
        break;
    case kCategoryKind:
        AddCategory();
        break;
    case kGoalKind:
        AddGoal();
        break;
    case kSetKind:
        AddPreferenceSet();
        break;
    }
}

// The last step of the Add commands that go through, and part of OnModify. Where a properties
// dialog is opened, this comes after it, so that the recalculation takes in what was entered
// there.
void CMainFrame::AfterAdd() {
    // Every set, not the current one alone, as the hierarchy's and the tree window's own Add
    // do: a member that joins an AHP MUF takes its share of each set's weights, and an
    // alternative that joins or is modified moves each set's AHP SUFs and the certainty
    // equivalents and category sums its levels give. A set left for later would show other
    // numbers once made current than the file saved for it.
    analysis->recalctrades();
    analysis->modified = true;
}

void CMainFrame::AddAlternative() {
    // The unique_ptr owns the alternative until it joins the analysis, so cancelling the question
    // or the pick below frees it. The current count serves as the new index: with 4 alternatives,
    // 0 to 3 are taken and this one gets 4.
    std::unique_ptr<alter> made(makealter(analysis->numalts(), analysis));
    made->uniquename();
    int answer = AskYesNoCancel(u"Copy from an existing alternative?");
    if (answer == IDCANCEL) return;
    alter* copied = nullptr;
    if (answer == IDYES) {
        // The picked index goes straight into the lookup; the null test after it is what ends the
        // command when nothing was picked.
        copied = analysis->a(PickObjectByName(&analysis->alts, false, nullptr, nullptr));
        if (!copied) return;
        made->copyalt(copied);
    }
    // Ownership passes on from here: no early return may come between the release and addalt, or
    // the alternative would leak.
    alter* added = made.release();
    analysis->addalt(added, copied);
    // The notice carries just a code and a null pointer, so the global naming the new object has
    // to be set before it is sent. The other Add methods keep the same order.
    changedAlternative = added;
    AnalysisChanged(18, nullptr);
    EditObjectProperties(added, true);
    AfterAdd();
}

void CMainFrame::AddMeasure() {
    int answer = AskYesNoCancel(u"Copy from an existing measure?");
    if (answer == IDCANCEL) return;
    measure* added = nullptr;
    if (answer == IDYES) {
        measure* source =
            analysis->m(PickObjectByName(&analysis->measures, false, nullptr, nullptr));
        if (!source) return;
        // No addmeas follows a copy, unlike the new measure below: the result of dupmeas is used
        // as it stands.
        added = analysis->dupmeas(source);
    } else {
        // The first goal is passed to the factory, so this counts on the analysis having one;
        // DeletePicked keeps to that by refusing to delete the last goal.
        added = makemeasure(analysis->nummeas(), analysis, analysis->g(0));
        analysis->addmeas(added);
    }
    if (!added) return;
    changedMeasure = added;
    AnalysisChanged(18, nullptr);
    EditObjectProperties(added, true);
    // A copy keeps the levels it copied; a new measure gives every alternative its default
    // level within the range its properties now hold, which the views must show.
    if (answer == IDNO) {
        added->initAlts();
        AnalysisChanged(4, nullptr);
    }
    AfterAdd();
}

void CMainFrame::AddCategory() {
    measure* m = analysis->m(
        PickObjectByName(&analysis->measures, false, u"Measure for category to add:", nullptr));
    if (!m) return;
    if (m->labelled) {
        ShowError(u"Measures with labels can't have categories");
        return;
    }
    // Without a category to copy, the question is skipped. Answering No falls through to the new
    // category made below.
    if (m->numcats() > 0) {
        int answer = AskYesNoCancel(u"Copy from an existing category?");
        if (answer == IDCANCEL) return;
        if (answer == IDYES) {
            int picked = PickObjectByName(&m->categories, false, nullptr, nullptr);
            category* source = m->categories.c(picked);
            if (!source || !analysis->dupcat(source)) return;
            // The result of dupcat is just tested, and the copy is then fetched as the measure's
            // last category: with 3 before and 4 after, that is index 3. This relies on the copy
            // being appended at the end.
            changedCategory = m->categories.c(m->numcats() - 1);
            AnalysisChanged(18, nullptr);
            // A copied category is finished without opening its properties, unlike a new one.
            AfterAdd();
            return;
        }
    }
    category* added = makecategory(m, analysis);
    analysis->addcat(added);
    changedCategory = added;
    AnalysisChanged(18, nullptr);
    EditObjectProperties(added, true);
    AfterAdd();
}

void CMainFrame::AddGoal() {
    goal* added = makegoal(analysis->numgoals(), analysis, analysis->g(0));
    analysis->addgoal(added);
    changedGoal = added;
    AnalysisChanged(18, nullptr);
    EditObjectProperties(added, true);
    AfterAdd();
}

void CMainFrame::AddPreferenceSet() {
    int answer = AskYesNoCancel(u"Copy from an existing preference set?");
    if (answer == IDCANCEL) return;
    tradeset* added = nullptr;
    if (answer == IDYES) {
        tradeset* source =
            analysis->tset(PickObjectByName(&analysis->tsets, false, nullptr, nullptr));
        if (!source) return;
        added = source->dupts();
    } else {
        added = maketradeset(analysis->numtradesets(), analysis);
    }
    if (!added) return;
    // Both the copy and the new set are still outside the analysis at this point, so one addtset
    // serves both branches.
    analysis->addtset(added);
    // The index is read after addtset, once the set is in the list. The new set becomes the
    // current one before its properties open.
    analysis->setcurtrades(added->index, true);
    changedSet = added;
    AnalysisChanged(8, nullptr);
    UpdateStatusText();
    EditObjectProperties(added, true);
    AfterAdd();
}

// Null means a cancelled pick or a refusal already shown to the user, so the caller can stop
// without a message of its own. A category takes two picks, first its measure and then the
// category itself.
namedclass* CMainFrame::PickToModify(int kind) {
    qznanalysis& a = *analysis;
    auto pick = [&](namedarr* list, const char16_t* prompt) -> namedclass* {
        int chosen = PickObjectByName(list, false, prompt, nullptr);
        return list ? static_cast<namedclass*>(list->getobj(chosen)) : nullptr;
    };
    switch (kind) {
    case kAlternativeKind:
        return pick(&a.alts, u"Please select an alternative to modify:");
    case kMeasureKind:
        return pick(&a.measures, u"Please select a measure to modify:");
    case kCategoryKind: {
        auto* m = static_cast<measure*>(pick(&a.measures, u"Measure for category to modify:"));
        if (!m) return nullptr;
        if (m->numcats() == 0) {
            ShowError(u"No categories under this measure");
            return nullptr;
        }
        return pick(&m->categories, u"Please select a category to modify:");
    }
    case kGoalKind:
        return pick(&a.goals, u"Please select a goal to modify:");
    case kSetKind:
        return pick(&a.tsets, u"Please select a preference set to modify:");
    }
    return nullptr;
}

void CMainFrame::OnModify() {
    HideWeightsPane();
    HideSufPane();
    int kind = AskObjectKind(this, kModifyMode);
    if (kind == 0) return;
    namedclass* object = PickToModify(kind);
    if (!object) return;
    EditObjectProperties(object, true);
    // Recalculating comes before the notice, so whoever handles the notice finds the trades
    // already up to date.
    AfterAdd();
    AnalysisChanged(1, nullptr);
}

void CMainFrame::OnDelete() {
    HideWeightsPane();
    HideSufPane();
    int kind = AskObjectKind(this, kDeleteMode);
    // A refused or cancelled deletion leaves here with the undo records intact and no notice sent.
    if (kind == 0 || !DeletePicked(kind)) return;
    // Nothing recorded this deletion, so older records could name what it took.
    ClearUndo();
    UpdateStatusText();
    AnalysisChanged(1, nullptr);
}

// Deletes the object of the kind the user picks; false when refused or cancelled.
bool CMainFrame::DeletePicked(int kind) {
    qznanalysis& a = *analysis;
    // True means refused, with the message already shown: a count of 1 stops the deletion, a count
    // of 2 lets it go on. It is asked before the pick, so the user isn't made to choose in vain.
    auto refuseLast = [](int count, const char16_t* text) {
        if (count > 1) return false;
        ShowError(text);
        return true;
    };
    switch (kind) {
    case kAlternativeKind: {
        if (refuseLast(a.numalts(), u"Can't delete last alternative")) return false;
        alter* x = a.a(
            PickObjectByName(&a.alts, false, u"Please select an alternative to delete:", nullptr));
        return x && a.delalt(x, true);
    }
    case kMeasureKind: {
        if (refuseLast(a.nummeas(), u"Can't delete last measure")) return false;
        measure* m = a.m(
            PickObjectByName(&a.measures, false, u"Please select a measure to delete:", nullptr));
        return m && a.delmeas(m, false);
    }
    case kCategoryKind: {
        measure* m =
            a.m(PickObjectByName(&a.measures, false, u"Measure for category to delete:", nullptr));
        if (!m) return false;
        if (m->numcats() == 0) {
            ShowError(u"No categories under this measure");
            return false;
        }
        category* c = m->categories.c(PickObjectByName(
            &m->categories, false, u"Please select a category to delete:", nullptr));
        return c && a.delcat(c, false);
    }
    case kGoalKind: {
        if (refuseLast(a.numgoals(), u"Can't delete last goal")) return false;
        goal* g =
            a.g(PickObjectByName(&a.goals, false, u"Please select a goal to delete:", nullptr));
        if (!g) return false;
        // The name is copied into a string of its own because longname hands out a buffer shared
        // across the analysis.
        std::u16string name = g->longname();
        if (ConfirmBox(base::format(u"OK to delete %s?", name)) != IDOK) return false;
        return a.delgoal(g, false);
    }
    case kSetKind: {
        if (refuseLast(a.numtradesets(), u"Can't delete last preference set")) return false;
        tradeset* t = a.tset(PickObjectByName(
            &a.tsets, false, u"Please select a preference set to delete:", nullptr));
        if (!t) return false;
        // The current set must be switched before it is deleted, or the analysis would go on
        // pointing at a set that is gone. Deleting set 0 makes set 1 current, deleting another
        // makes set 0 current; the count check above guarantees that a second set exists.
        if (t == a.curtrades()) a.setcurtrades(t->index == 0 ? 1 : 0, true);
        return a.deltset(t, false);
    }
    }
    return false;
}

void CMainFrame::OnDeleteAllAlternatives() {
    std::u16string word = analysis->word(vocab::alternative);
    // The format is the word followed by a plain "s", so a vocabulary word "option" gives "OK to
    // delete all options?".
    if (ConfirmBox(base::format(u"OK to delete all %ss?", word)) != IDOK) return;
    ReplaceAllAlternatives(*analysis);
    ClearUndo();
    AnalysisChanged(1, nullptr);
}

void CMainFrame::OnAddIdealAlternative() {
    qznanalysis& a = *analysis;
    alter* ideal = makealter(a.numalts(), analysis);
    ideal->setname(u"Ideal Alternative");
    // Run after setname, so that a second ideal alternative doesn't end up with the same name as
    // the first.
    ideal->uniquename();
    a.addalt(ideal);
    changedAlternative = ideal;
    tradeset* set = a.curtrades();
    for (int i = 0; i < a.nummeas(); ++i) {
        measure* m = a.m(i);
        if (m->labelled) {
            // A labelled measure has no number to solve for, so it takes the first label, or null
            // when the measure has no label list.
            ideal->setlevel(m, makelabellevel(m, ideal, m->labels ? m->labels->str(0) : nullptr));
            continue;
        }
        // The level is found by inverting the measure's utility at 1.0 under the current set, so
        // the result depends on which set is current.
        double best = m->invu(1.0, set);
        ideal->setlev(m, best);
        if (m->numcats() == 0) continue;
        category* first = m->categories.c(0);
        double multiplier = first->curmult();
        // The first category is given the whole level, divided by its multiplier: a best level of
        // 30 with a multiplier of 1.5 stores 20. A zero multiplier stores 0 instead of dividing by
        // it.
        ideal->setlev(first, multiplier == 0.0 ? 0.0 : best / multiplier);
        // Must follow the category's new level, which the category calculation works from.
        m->calccats();
    }
    AnalysisChanged(18, nullptr);
}

void CMainFrame::OnGenerateRandomAlternatives() {
    std::u16string text = u"10";
    CInputDlg input(this, u"Number of alternatives to generate:", u"Number:", text, 256, true);
    if (input.DoModal() != IDOK) return;
    // Truncating comes before the range test, so 12.9 counts as 12 and -0.5 as 0, which is
    // accepted. The 10.0 is the fallback for the parse.
    double wanted = std::trunc(ParseNumberOrKeep(text, 10.0));
    if (wanted < 0 || wanted > kMaxRandomAlternatives) {
        ShowError(base::format(u"Please enter a number of alternatives from 0 to %d.",
                               kMaxRandomAlternatives));
        return;
    }
    // When null comes back, changedAlternative keeps its earlier value; the notice below is sent
    // either way.
    if (alter* last = AddRandomAlternatives(*analysis, static_cast<int>(wanted)))
        changedAlternative = last;
    AnalysisChanged(18, nullptr);
}

void CMainFrame::OnChangeMeasureUnits() {
    measure* m = analysis->curmeas();
    if (!m) return;
    if (m->labelled) {
        ShowError(u"Can't change units for measures with labels");
        return;
    }
    if (m->numcats() > 0) {
        ShowError(u"Can't change units for measures with categories");
        return;
    }
    DialogRequest request;
    request.parent = this;
    request.subject = m;
    // The answer isn't read here: the dialog gets the measure as its subject, and nothing is
    // applied after it closes.
    RunDialog(kChgUnitsDlg, request);
}

// Returns 1 on OK and 2 otherwise, and the callers test for 1. The two picks come back outside the
// return value, as indexes into the list: the first in the analysis's assessstate, the second in
// theUserChoice. Picking the first and third members leaves 0 and 2, so callers must read both
// before anything overwrites them.
int CMainFrame::SelectTwoMeasures(memberarr* list, bool longNames) {
    Get2Dlg dialog(list, longNames, this);
    return dialog.DoModal() == IDOK ? 1 : 2;
}
