// The goals hierarchy window's commands with their enabling, check marks and texts.
#include "app/editing/CQZGoalWin.h"

#include "app/editing/GoalBox.h"
#include "app/editing/HierarchyDlg.h"
#include "app/editing/HierarchyResources.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/HierarchyMoves.h"
#include "app/shell/ModelClipboard.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/UndoItem.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/hierboxes.h"
#include "model/core/measure.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CommonDialogs.h"

namespace {

// Gives null both for a null input and for an object of another kind, so callers can pass on a
// missing selection untested. The isA check has to come first because static_cast verifies
// nothing; AsMeasure and AsCategory work the same way.
goal* AsGoal(namedclass* o) {
    return o && o->isA() == cid::goal ? static_cast<goal*>(o) : nullptr;
}
measure* AsMeasure(namedclass* o) {
    return o && o->isA() == cid::measure ? static_cast<measure*>(o) : nullptr;
}
category* AsCategory(namedclass* o) {
    return o && o->isA() == cid::category ? static_cast<category*>(o) : nullptr;
}

// Takes over the record; without a main frame it is destroyed on return, and the change stays in
// the model with no way to undo it.
void RecordGoalUndo(std::unique_ptr<UndoItem> item) {
    if (theMainFrame) theMainFrame->AddUndoItem(std::move(item));
}

// The hint is only a number, so callers store the affected object in the main frame's changedSet,
// changedGoal or changedMeasure before calling this.
void AnnounceGoalChange(int hint, CView* sender) {
    if (theMainFrame) theMainFrame->AnalysisChanged(hint, sender);
}

} // namespace

const CommandMap& CQZGoalWin::GetCommandMap() const {
    using M = CommandMap;
    using W = CQZGoalWin;
    // A function static: built on the first call and then shared by each window of this class, so
    // it may hold member pointers but no state of a single window.
    static const M map(
        CMavQZNView::GetCommandMap(),
        {
            M::On(ID_HORIZONTAL_DISPLAY, &W::OnSetHorizontal),
            M::On(ID_VERTICAL_DISPLAY, &W::OnSetVertical),
            M::On(ID_SHOW_SHADOWS, &W::OnToggleShadows),
            M::On(ID_ASSESSMENT_STATUS, &W::OnToggleStatus),
            M::OnRange(ID_DESCRIBE_TYPE, ID_DESCRIBE_NOTHING, &W::OnDescription),
            M::On(ID_EXPAND, &W::OnExpand),
            M::On(ID_PROMOTE, &W::OnPromote),
            M::On(ID_HAS_UTILITY_FUNCTION, &W::OnUtilityFunction),
            M::On(ID_ADD_GOAL, &W::OnAddGoal),
            M::On(ID_ADD_MEASURE, &W::OnAddMeasure),
            M::On(ID_EDIT_INSERT, &W::OnInsert),
            M::On(ID_EDIT_DELETE, &W::OnDelete),
            M::On(ID_EDIT_CUT, &W::OnCut),
            M::On(ID_EDIT_COPY, &W::OnCopy),
            M::On(ID_EDIT_PASTE, &W::OnPaste),
            M::On(ID_TEXT_FONT, &W::OnChangeFont),
            M::On(ID_PROPERTIES, &W::OnProperties),
            M::OnUpdateRange(ID_HORIZONTAL_DISPLAY, ID_VERTICAL_DISPLAY,
                             &W::OnUpdateOrientation),
            M::OnUpdate(ID_SHOW_SHADOWS, &W::OnUpdateShadows),
            M::OnUpdate(ID_ASSESSMENT_STATUS, &W::OnUpdateStatus),
            M::OnUpdateRange(ID_DESCRIBE_TYPE, ID_DESCRIBE_NOTHING, &W::OnUpdateDescription),
            M::OnUpdate(ID_EXPAND, &W::OnUpdateExpand),
            M::OnUpdate(ID_PROMOTE, &W::OnUpdatePromote),
            M::OnUpdate(ID_HAS_UTILITY_FUNCTION, &W::OnUpdateUtilityFunction),
            M::OnUpdate(ID_ADD_GOAL, &W::OnUpdateEditing),
            M::OnUpdate(ID_ADD_MEASURE, &W::OnUpdateEditing),
            M::OnUpdate(ID_EDIT_INSERT, &W::OnUpdateEditing),
            M::OnUpdate(ID_EDIT_DELETE, &W::OnUpdateEditing),
            M::OnUpdate(ID_EDIT_CUT, &W::OnUpdateCut),
            M::OnUpdate(ID_EDIT_COPY, &W::OnUpdateEnabled),
            M::OnUpdate(ID_EDIT_PASTE, &W::OnUpdatePaste),
            M::OnUpdate(ID_TEXT_FONT, &W::OnUpdateFont),
            M::OnUpdate(ID_ADD_LABEL, &W::OnUpdateDisabled),
            M::OnUpdate(ID_PROPERTIES, &W::OnUpdateEnabled),
        });
    return map;
}

// ---- shared steps ----

bool CQZGoalWin::Assessing() const {
    // Asks the global analysis, not analysisShown; when there is none the answer is false and
    // editing stays enabled.
    return theAnalysis && theAnalysis->assessing;
}

// Prepares the selection for a command that changes the model, and reports whether one is left.
// The object is saved before the panes are hidden and its box is looked up again afterwards, so a
// box tree rebuilt in between cannot leave the caller with an old pointer. Callers must therefore
// read selectedBox after this call, not before.
bool CQZGoalWin::TakeSelection() {
    if (selectedBox) selectedObject = selectedBox->object;
    if (theMainFrame) {
        theMainFrame->HideWeightsPane();
        theMainFrame->HideSufPane();
    }
    // A selection cleared while the panes were closing stays cleared; only a box that is still set
    // gets replaced.
    if (selectedBox) selectedBox = selectedObject ? FindBox(selectedObject) : nullptr;
    return selectedBox != nullptr;
}

// Picks the goal that receives a new member: a selected goal itself, the parent of a selected
// measure, or for a category the parent of its measure. If none of these yields a goal, the top
// goal g(0) is used, so the new member has a place even without a selection.
goal* CQZGoalWin::NewMemberParent() const {
    namedclass* o = selectedBox ? selectedBox->object : nullptr;
    goal* parent = nullptr;
    if (measure* m = AsMeasure(o)) parent = m->parent;
    if (goal* g = AsGoal(o)) parent = g;
    if (category* c = AsCategory(o)) parent = c->catmeasure ? c->catmeasure->parent : nullptr;
    return parent ? parent : analysisShown->g(0);
}

// ---- display options ----

void CQZGoalWin::OnSetHorizontal() {
    // The window's horizontal and the analysis's vertical are opposites holding the same choice;
    // they have to change together here and in OnSetVertical.
    horizontal = true;
    analysisShown->vertical = false;
    Refresh();
}

void CQZGoalWin::OnSetVertical() {
    horizontal = false;
    analysisShown->vertical = true;
    Refresh();
}

void CQZGoalWin::OnToggleShadows() {
    shadows = !shadows;
    Refresh();
}

void CQZGoalWin::OnToggleStatus() {
    showStatus = !showStatus;
    Refresh();
}

void CQZGoalWin::OnDescription(int id) {
    static constexpr int modes[] = {IDC_DESCRIBE_KIND,           IDC_DESCRIBE_ID,
                                    IDC_DESCRIBE_OVERALL_WEIGHT, IDC_DESCRIBE_LOCAL_WEIGHT,
                                    IDC_DESCRIBE_UNITS,          IDC_DESCRIBE_NOTHING};
    // The command's offset from ID_DESCRIBE_TYPE is the index, so the six command numbers must be
    // consecutive and in the table's order: offset 2 gives IDC_DESCRIBE_OVERALL_WEIGHT.
    description = modes[id - ID_DESCRIBE_TYPE];
    analysisShown->hierbox = description;
    Refresh();
}

void CQZGoalWin::OnUpdateOrientation(CCmdUI* ui) {
    ui->Enable(true);
    // One comparison serves both items. With horizontal false, the horizontal item compares false
    // with true and is unchecked, while the vertical item compares false with false and is
    // checked.
    ui->SetCheck(horizontal == (ui->m_nID == ID_HORIZONTAL_DISPLAY));
}

void CQZGoalWin::OnUpdateShadows(CCmdUI* ui) {
    ui->Enable(true);
    ui->SetCheck(shadows);
}

void CQZGoalWin::OnUpdateStatus(CCmdUI* ui) {
    ui->Enable(true);
    ui->SetCheck(showStatus);
}

void CQZGoalWin::OnUpdateDescription(CCmdUI* ui) {
    // Has to list the modes in the same order as the table in OnDescription, or the check mark
    // would sit on a different item from the one chosen.
    static constexpr int modes[] = {IDC_DESCRIBE_KIND,           IDC_DESCRIBE_ID,
                                    IDC_DESCRIBE_OVERALL_WEIGHT, IDC_DESCRIBE_LOCAL_WEIGHT,
                                    IDC_DESCRIBE_UNITS,          IDC_DESCRIBE_NOTHING};
    ui->Enable(true);
    ui->SetCheck(description == modes[ui->m_nID - ID_DESCRIBE_TYPE]);
}

// ---- expanding, promoting, a goal's own utility function ----

void CQZGoalWin::OnExpand() {
    namedclass* o = selectedBox ? selectedBox->object : nullptr;
    // Past this test the object is a goal or a measure, which makes the cast to member valid;
    // categories have no open state.
    if (!AsGoal(o) && !AsMeasure(o)) return;
    auto* m = static_cast<member*>(o);
    goal* g = AsGoal(o);
    // Opening a goal closes its direct members, so it unfolds by one level at a time whatever was
    // open below it earlier. For a measure g is null, both loops end at once, and only its own
    // flag changes.
    if (m->boxopen) {
        m->boxopen = false;
        for (int i = 0; g && i < analysisShown->nummembers(); ++i)
            if (member* under = analysisShown->mem(i); g->isunder(under, false, nullptr))
                under->boxopen = false;
    } else {
        m->boxopen = true;
        for (int i = 0; g && i < g->members.GetItemsInContainer(); ++i)
            static_cast<member*>(g->members.nc(i))->boxopen = false;
    }
    Refresh();
}

void CQZGoalWin::OnUpdateExpand(CCmdUI* ui) {
    namedclass* o = selectedBox ? selectedBox->object : nullptr;
    const measure* m = AsMeasure(o);
    // A measure without categories has nothing to unfold. The cast is there because numcats is
    // called through a pointer to const.
    const bool able = AsGoal(o) || (m && const_cast<measure*>(m)->numcats() > 0);
    ui->Enable(able);
    // The test of able must stay in front: it keeps a null object or a category from being read as
    // a member.
    ui->SetCheck(able && static_cast<member*>(o)->boxopen);
}

void CQZGoalWin::OnPromote() {
    TakeSelection();
    if (!selectedBox) return;
    // Null means that nothing was moved, and the command then ends without marking the analysis as
    // modified.
    namedclass* moved = PromoteOrDemote(selectedBox->object, this);
    if (!moved) return;
    if (moved->isA() == cid::goal || moved->isA() == cid::measure) {
        auto* m = static_cast<member*>(moved);
        // Opens the moved member and its parent so that the result shows in the diagram instead of
        // landing inside a closed node.
        m->boxopen = true;
        if (m->parent) m->parent->boxopen = true;
    }
    // The selection is carried over as an object; the box pointer belongs to the tree from before
    // the change and is dropped. The add, cut and paste commands hand on their selection in the
    // same way.
    selectedObject = moved;
    selectedBox = nullptr;
    analysisShown->modified = true;
    Refresh();
}

void CQZGoalWin::OnUpdatePromote(CCmdUI* ui) {
    namedclass* o = selectedBox ? selectedBox->object : nullptr;
    bool able = o && !Assessing();
    // The top goal cannot be demoted, and the only measure cannot be promoted, since that would
    // use up the last one. Each test only narrows able, so a null object stays disabled
    // throughout.
    if (goal* g = AsGoal(o)) able = able && g != analysisShown->g(0);
    if (AsMeasure(o)) able = able && analysisShown->nummeas() > 1;
    ui->Enable(able);
    // The specific wording appears only when the command can run; a disabled item falls back to
    // this general text.
    const char16_t* text = u"&Promote";
    if (able && AsGoal(o)) text = u"Demote to Measure";
    if (able && AsMeasure(o)) text = u"Promote to Goal";
    if (able && AsCategory(o)) text = u"Promote to Measure";
    ui->SetText(text);
}

void CQZGoalWin::OnUtilityFunction() {
    goal* g = AsGoal(selectedBox ? selectedBox->object : nullptr);
    tradeset* set = analysisShown->curtrades();
    if (!g || !set) return;
    // A single command works as a switch: hasmuf decides between removing and adding, and
    // OnUpdateUtilityFunction uses the same test for the item's text and check mark.
    if (set->hasmuf(g))
        set->delmuffor(g);
    else
        set->addmuffor(g);
    // The set's weights change with its utility functions: every window must hear of it.
    analysisShown->wtsstale = true;
    // Runs after the utility function was added or removed and before the announcement, so that
    // listeners find weights that match the new state.
    set->calcws();
    analysisShown->modified = true;
    if (theMainFrame) theMainFrame->changedSet = set;
    AnnounceGoalChange(2, this);
    Refresh();
}

void CQZGoalWin::OnUpdateUtilityFunction(CCmdUI* ui) {
    goal* g = AsGoal(selectedBox ? selectedBox->object : nullptr);
    tradeset* set = analysisShown ? analysisShown->curtrades() : nullptr;
    const bool able = g && g != analysisShown->g(0) && !Assessing() && set;
    ui->Enable(able);
    // When able is true, set and g are known to be non-null, which is why it must be tested before
    // hasmuf is called.
    const bool has = able && set->hasmuf(g);
    ui->SetText(has ? u"&Has a utility function" : u"&Add a utility function");
    ui->SetCheck(has);
}

// ---- adding ----

void CQZGoalWin::OnAddGoal() {
    if (!TakeSelection()) return;
    analysis* a = analysisShown;
    goal* parent = NewMemberParent();
    goal* g = makegoal(a->numgoals(), a, parent);
    // A failure here ends the command before the property dialog, the undo record and the
    // announcement.
    if (!g || !a->addgoal(g)) return;
    if (theMainFrame) theMainFrame->EditObjectProperties(g, true);
    RecordGoalUndo(AddRecord(g, UndoItem::kAddGoal, parent));
    // A closed parent would hide the new goal, so it is opened before the refresh.
    parent->boxopen = true;
    selectedObject = g;
    selectedBox = nullptr;
    if (theMainFrame) theMainFrame->changedGoal = g;
    AnnounceGoalChange(18, this);
    a->recalctrades();
    a->modified = true;
    Refresh();
}

void CQZGoalWin::OnAddMeasure() {
    if (!TakeSelection()) return;
    analysis* a = analysisShown;
    goal* parent = NewMemberParent();
    measure* m = makemeasure(a->nummeas(), a, parent);
    if (!m || !a->addmeas(m)) return;
    RecordGoalUndo(AddRecord(m, UndoItem::kAddMeasure, parent));
    if (theMainFrame) theMainFrame->EditObjectProperties(m, true);
    // Comes after the property dialog, so the alternatives are initialised for the measure as the
    // user left it.
    m->initAlts();
    parent->boxopen = true;
    selectedObject = m;
    selectedBox = nullptr;
    a->recalctrades();
    if (theMainFrame) theMainFrame->changedMeasure = m;
    AnnounceGoalChange(18, this);
    a->modified = true;
    Refresh();
}

void CQZGoalWin::OnInsert() {
    // OnAddMeasure and OnAddGoal take the selection again themselves; this first call makes sure
    // that the dialog is not shown when nothing is selected.
    if (!TakeSelection()) return;
    DialogRequest request;
    request.parent = this;
    request.mode = 1; // goal mode: "A Measure" or "A Goal"
    const std::optional<int> code = RunDialog(kInsDlg, request);
    if (!code || *code != IDOK) return;
    // The return code tells only whether OK was pressed. The kind is read from assessstate, where
    // 1 means a measure and other values lead to a goal.
    if (analysisShown->assessstate == 1)
        OnAddMeasure();
    else
        OnAddGoal();
}

void CQZGoalWin::OnUpdateEditing(CCmdUI* ui) {
    ui->Enable(selectedBox && !Assessing());
}

// ---- removing ----

void CQZGoalWin::OnDelete() {
    if (!TakeSelection()) return;
    namedclass* o = selectedBox->object;
    if (AskYesNoCancel(base::format(u"OK to delete %s", o->longname())) != IDYES) return;
    // The follow-up selection is worked out before the deletion, while the object can still be
    // asked for its parent. Only a measure passes the selection to its goal; after deleting
    // another kind nothing is selected. If DeleteObject fails, selectedObject keeps its value.
    namedclass* next = nullptr;
    if (measure* m = AsMeasure(o)) next = m->parent;
    if (DeleteObject(o, this)) selectedObject = next;
    selectedBox = nullptr;
    Refresh();
}

void CQZGoalWin::OnCut() {
    if (!TakeSelection()) return;
    namedclass* o = selectedBox->object;
    // As in OnDelete, the successor is found before the object leaves the model: a category hands
    // the selection to its measure, a measure or lower goal to its parent. The top goal names
    // itself.
    namedclass* next = o == analysisShown->g(0) ? o : nullptr;
    if (category* c = AsCategory(o)) next = c->catmeasure;
    if (!next) next = static_cast<member*>(o)->parent;
    // A goal's copy keeps its ID numbers on Yes and gets new ones when pasted on No.
    const int keep = AsGoal(o) ? AskYesNoCancel(u"Preserve ID numbers?") : IDYES;
    // Cancel leaves before CutObject runs, so neither the model nor the selected object changes.
    if (keep == IDCANCEL) return;
    if (!CutObject(o, this, keep == IDYES)) return;
    selectedObject = next;
    selectedBox = nullptr;
    analysisShown->modified = true;
    Refresh();
}

void CQZGoalWin::OnUpdateCut(CCmdUI* ui) {
    // The top goal can't be cut because the hierarchy hangs from it. The selectedBox test comes
    // first and protects the later access to its object.
    ui->Enable(selectedBox && !Assessing() && selectedBox->object != analysisShown->g(0));
}

// ---- copy and paste ----

void CQZGoalWin::OnCopy() {
    // Yes hands over to the base view's picture copy, which needs no selection here; No copies the
    // selected object; Cancel does nothing. Because the picture can be copied without a selection,
    // the menu item is always enabled and the selection is tested only for the object.
    const int answer = AskYesNoCancel(u"Click Yes to copy picture, No to copy object.");
    if (answer == IDYES) {
        CMavQZNView::OnEditCopy();
        return;
    }
    if (answer != IDNO || !selectedBox) return;
    namedclass* o = selectedBox->object;
    const int keep = AsGoal(o) ? AskYesNoCancel(u"Preserve ID numbers?") : IDYES;
    if (keep == IDCANCEL) return;
    CopyObject(o, keep == IDYES);
}

void CQZGoalWin::OnPaste() {
    if (!TakeSelection()) return;
    namedclass* o = selectedBox->object;
    selectedObject = nullptr;
    const ClipboardContent held = ClipboardHolds();
    measure* m = AsMeasure(o);
    // Goals and measures go into a goal: pasted on a measure they land beside it, under its
    // parent. A selected category leaves this null, which rules out both kinds.
    goal* under = m ? m->parent : AsGoal(o);
    namedclass* pasted = nullptr;
    // Names the container that receives the object, used both as the parent in the undo record and
    // as the node to open afterwards. The category branch replaces it with a measure.
    member* opened = under;
    if (held == ClipboardContent::kMeasure && under) {
        if (measure* p = PasteMeasure(under, this)) {
            RecordGoalUndo(AddRecord(p, UndoItem::kAddMeasure, opened));
            pasted = p;
        }
    } else if (held == ClipboardContent::kGoal && under) {
        if (goal* p = PasteGoal(under, this)) {
            RecordGoalUndo(AddRecord(p, UndoItem::kAddGoal, opened));
            pasted = p;
        }
    } else if (held == ClipboardContent::kCategory) {
        // A category goes into the selected measure or, when another category is selected, into
        // that one's measure, making the two siblings.
        measure* into = m ? m : (AsCategory(o) ? AsCategory(o)->catmeasure : nullptr);
        opened = into;
        if (category* p = into ? PasteCategory(into, this) : nullptr) {
            RecordGoalUndo(AddRecord(p, UndoItem::kAddCategory, opened));
            pasted = p;
        }
    }
    if (pasted) {
        if (opened) opened->boxopen = true;
        selectedObject = pasted;
        selectedBox = nullptr;
    }
    analysisShown->modified = true;
    Refresh();
}

void CQZGoalWin::OnUpdatePaste(CCmdUI* ui) {
    namedclass* o = selectedBox ? selectedBox->object : nullptr;
    const ClipboardContent held = ClipboardHolds();
    bool fits = false;
    // Mirrors the placement rules in OnPaste and has to change with them. With a category
    // selected, for example, only a held category fits, because OnPaste finds no goal to put
    // anything else under.
    if (AsGoal(o))
        fits = held == ClipboardContent::kGoal || held == ClipboardContent::kMeasure;
    else if (AsMeasure(o))
        fits = held == ClipboardContent::kGoal || held == ClipboardContent::kMeasure ||
               held == ClipboardContent::kCategory;
    else if (AsCategory(o))
        fits = held == ClipboardContent::kCategory;
    ui->Enable(fits && !Assessing());
}

// ---- font and properties (Assess Weights and Common Units go on to the main frame) ----

void CQZGoalWin::OnChangeFont() {
    if (!selectedBox) return;
    namedclass* o = selectedBox->object;
    LOGFONT font;
    // These values only seed the dialog for an object without a font of its own, which is marked
    // by a fontheight of 0. A negative lfHeight asks Windows for a character height instead of a
    // cell height.
    font.lfHeight = -18;
    font.lfFaceName = u"Times New Roman";
    font.lfWeight = 700;
    if (o->fontheight != 0) {
        font.lfHeight = o->fontheight;
        font.lfFaceName = o->fontface;
        font.lfItalic = o->fontitalic ? 1 : 0;
        font.lfWeight = o->fontweight;
    }
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
    if (dialog.DoModal() != IDOK) return;
    dialog.GetCurrentFont(&font);
    o->fontheight = font.lfHeight;
    // Cut to the length the model allows for a face name.
    o->fontface = font.lfFaceName.substr(0, namedclass::maxfontface);
    o->fontweight = font.lfWeight;
    o->fontitalic = font.lfItalic != 0;
    // No and Cancel both leave the font on this object alone. Yes starts from the root box and
    // walks the boxes, so members inside closed nodes, which have no box, keep their font.
    if (AskYesNoCancel(u"Use font for all members?") == IDYES && rootBox)
        rootBox->CopyFontToAll(o);
    Refresh();
}

void CQZGoalWin::OnUpdateFont(CCmdUI* ui) {
    ui->Enable(selectedBox != nullptr);
}

void CQZGoalWin::OnProperties() {
    if (!selectedBox || !theMainFrame) return;
    // While assessing, the flag passed is false; the add commands pass true.
    theMainFrame->EditObjectProperties(selectedBox->object, !Assessing());
}

void CQZGoalWin::OnUpdateEnabled(CCmdUI* ui) {
    ui->Enable(true);
}

// Used for ID_ADD_LABEL, which has an update entry in this map but no command handler.
void CQZGoalWin::OnUpdateDisabled(CCmdUI* ui) {
    ui->Enable(false);
}
