// The data matrix's commands: adding, inserting, deleting, cutting, copying and pasting objects
// and levels, showing categories, probabilities and comments, group assessment, sort, options.
#include "app/shell/QuestionKinds.h"
#include "app/views/QZSpread.h"

#include <algorithm>
#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ModelClipboard.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/UndoItem.h"
#include "app/shell/qznanalysis.h"
#include "app/views/CQZNAssess.h"
#include "app/views/QZMatrixDlg.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/lprob.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"

namespace {

qznanalysis* Analysis() {
    return theAnalysis;
}

bool Assessing() {
    return Analysis() && Analysis()->assessing;
}

// The level's text, copied out of the model's block.
std::u16string LevelText(level* l) {
    std::u16string text;
    // strlev hands over a block that must be given back with dllfree, so the text is copied before
    // the release. A null level or a null block gives an empty string.
    if (char16_t* s = l ? l->strlev() : nullptr) {
        text = s;
        dllfree(s);
    }
    return text;
}

} // namespace

const CommandMap& QZSpread::GetCommandMap() const {
    using M = CommandMap;
    using V = QZSpread;
    // Built on the first call and shared by all matrices; the entries are member pointers and hold
    // nothing of one window. Expand and Show Categories are two ids for one handler.
    static const M map(
        MavCUGSpread::GetCommandMap(),
        {
            M::On(ID_ADD_ALTERNATIVE, &V::OnAddAlternative),
            M::On(ID_ADD_MEASURE, &V::OnAddMeasure),
            M::On(ID_ADD_CATEGORY, &V::OnAddCategory),
            M::On(ID_EDIT_INSERT, &V::OnInsert),
            M::On(ID_EDIT_DELETE, &V::OnDelete),
            M::On(ID_EDIT_CUT, &V::OnCut),
            M::On(ID_EDIT_COPY, &V::OnCopy),
            M::On(ID_EDIT_PASTE, &V::OnPaste),
            M::On(ID_EXPAND, &V::OnShowCategories),
            M::On(ID_SHOW_CATEGORIES, &V::OnShowCategories),
            M::On(ID_PROBABILITY_COMMENTS, &V::OnProbabilityComments),
            M::On(ID_DATA_ENTRY_STATUS, &V::OnDataEntryStatus),
            M::On(ID_BEGIN_GROUP, &V::OnBeginGroup),
            M::On(ID_END_GROUP, &V::OnEndGroup),
            M::On(ID_PROPERTIES, &V::OnProperties),
            M::On(ID_SORT, &V::OnSortMatrix),
            M::On(ID_UPDATE_WINDOW, &V::OnUpdateMatrix),
            M::OnUpdate(ID_ADD_ALTERNATIVE, &V::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_ADD_MEASURE, &V::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_ADD_CATEGORY, &V::OnUpdateAddCategory),
            M::OnUpdate(ID_EDIT_INSERT, &V::OnUpdateAlways),
            M::OnUpdate(ID_EDIT_CUT, &V::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_EDIT_COPY, &V::OnUpdateAlways),
            M::OnUpdate(ID_EDIT_PASTE, &V::OnUpdatePaste),
            M::OnUpdate(ID_EXPAND, &V::OnUpdateShowCategories),
            M::OnUpdate(ID_SHOW_CATEGORIES, &V::OnUpdateShowCategories),
            M::OnUpdate(ID_PROBABILITY_COMMENTS, &V::OnUpdateProbabilityComments),
            M::OnUpdate(ID_DATA_ENTRY_STATUS, &V::OnUpdateDataEntryStatus),
            M::OnUpdate(ID_BEGIN_GROUP, &V::OnUpdateBeginGroup),
            M::OnUpdate(ID_END_GROUP, &V::OnUpdateAlways),
            M::OnUpdate(ID_PROPERTIES, &V::OnUpdateAlways),
        });
    return map;
}

// ---- enabling ----

void QZSpread::OnUpdateAlways(CCmdUI* ui) {
    ui->Enable(true);
}

// Shared by the commands that change which objects the analysis holds; they are greyed while an
// assessment runs.
void QZSpread::OnUpdateUnlessAssessing(CCmdUI* ui) {
    ui->Enable(!Assessing());
}

void QZSpread::OnUpdateAddCategory(CCmdUI* ui) {
    const int c = grid.GetCurrentCol(), r = grid.GetCurrentRow();
    // Only a column heading (row below 0) qualifies. MeasureOf also answers for a category column,
    // so a category's heading enables the command for the measure it belongs to.
    measure* m = r < 0 ? MeasureOf(c) : nullptr;
    // Enabling has a side effect: the heading's object becomes currentObject, the one OnProperties
    // opens.
    if (m) currentObject = ObjectAt(c, true);
    ui->Enable(!Assessing() && m && !m->labelled);
}

void QZSpread::OnUpdatePaste(CCmdUI* ui) {
    ui->Enable(CanPasteAt(grid.GetCurrentCol(), grid.GetCurrentRow()));
}

void QZSpread::OnUpdateShowCategories(CCmdUI* ui) {
    const bool column = grid.GetCurrentCol() >= 0;
    // expandEnabled and expandCheck are kept for the current column, so without a column they are
    // ignored and the command shows greyed and unchecked.
    ui->Enable(column && expandEnabled);
    ui->SetCheck(column && expandCheck ? 1 : 0);
}

void QZSpread::OnUpdateProbabilityComments(CCmdUI* ui) {
    // Data cells only: row 0 holds category multipliers, and the headings have negative positions.
    ui->Enable(grid.GetCurrentRow() >= 1 && grid.GetCurrentCol() >= 0);
}

void QZSpread::OnUpdateDataEntryStatus(CCmdUI* ui) {
    ui->Enable(true);
    ui->SetCheck(dataEntryStatus ? 1 : 0);
}

void QZSpread::OnUpdateBeginGroup(CCmdUI* ui) {
    tradeset* set = Analysis() ? Analysis()->curtrades() : nullptr;
    // Needs a current preference set whose grpkind is not 0. The cell itself is not looked at
    // here; OnBeginGroup checks it and explains a refusal.
    ui->Enable(set && set->grpkind != 0 && !GroupQuestionBusy());
}

// ---- adding and inserting ----

void QZSpread::AddAlternative() {
    qznanalysis* a = Analysis();
    // The count before the addition serves as the new number: with 5 alternatives numbered 0 to 4,
    // this one gets 5.
    alter* x = makealter(a->numalts(), a);
    if (!x) return;
    x->uniquename();
    if (theMainFrame) theMainFrame->AddUndoItem(std::make_unique<UndoItem>(x, UndoItem::kAddAlternative));
    a->addalt(x);
    // Set before the notification, so that whoever handles the change can find which alternative
    // it concerns.
    if (theMainFrame) theMainFrame->changedAlternative = x;
    NotifyChange(18);
    if (theMainFrame) theMainFrame->EditObjectProperties(x, !a->assessing);
    // The row is looked up, not taken from the alternative's number, because a sorted matrix may
    // show it elsewhere than last.
    const int row = FindObjectRow(x, false);
    // The dialog may have renamed it or given it levels.
    RefreshAlternativeRow(row, x);
    // Column -1 is the side heading, so the alternative itself is selected and Delete, Cut or Copy
    // would act on it.
    if (row > 0) grid.GotoCell(-1, row);
    // Every set, as the other windows' Add does: an alternative that joins moves each set's AHP
    // SUFs and the certainty equivalents and category sums its levels give.
    a->recalctrades();
    grid.SetFocus();
}

void QZSpread::AddMeasure() {
    qznanalysis* a = Analysis();
    // The measure is made under goal 0, whichever goal the matrix shows.
    measure* m = makemeasure(a->nummeas(), a, a->g(0));
    if (!m) return;
    if (theMainFrame) theMainFrame->AddUndoItem(std::make_unique<UndoItem>(m, UndoItem::kAddMeasure));
    a->addmeas(m);
    if (theMainFrame) {
        theMainFrame->changedMeasure = m;
        theMainFrame->EditObjectProperties(m, !a->assessing);
    }
    // Runs after the dialog, so the alternatives are set up for the measure as the user left it.
    // The recalculation and the notification follow, and so see the finished measure.
    m->initAlts();
    // Every set: a member that joins an AHP MUF takes its share of each set's weights.
    a->recalctrades();
    NotifyChange(18);
    grid.SetFocus();
}

void QZSpread::AddCategory() {
    qznanalysis* a = Analysis();
    // An open edit is ended first, since the new category shifts the columns.
    grid.EndEdit(false);
    measure* shown = MeasureOf(grid.GetCurrentCol());
    // The current column may be the measure's own or one of its categories'; either leads to the
    // same measure, fetched from the analysis by index.
    measure* m = shown ? a->m(shown->index) : nullptr;
    if (!m) return;
    category* k = makecategory(m, a);
    if (!k) return;
    // Marked expanded before the notification, so that the fill it causes already shows the new
    // category's column.
    if (m->index < static_cast<int>(expandedMeasures.size())) expandedMeasures[m->index] = 1;
    expandCheck = true;
    if (theMainFrame) theMainFrame->AddUndoItem(std::make_unique<UndoItem>(k, UndoItem::kAddCategory));
    a->addcat(k);
    if (theMainFrame) theMainFrame->changedCategory = k;
    NotifyChange(18);
    if (theMainFrame) theMainFrame->EditObjectProperties(k, !a->assessing);
    // The dialog may have renamed the category after the columns were filled, so its heading is
    // written again. The lookup gives a negative column when the matrix does not show it, and then
    // the selection stays.
    const int col = FindObjectRow(k, true);
    if (col >= 0) {
        grid.SetCellText(col, -1, k->name());
        grid.GotoCell(col, -1);
    }
    a->recalctrades();
    grid.SetFocus();
}

void QZSpread::OnAddAlternative() {
    AddAlternative();
}

void QZSpread::OnAddMeasure() {
    AddMeasure();
}

void QZSpread::OnAddCategory() {
    AddCategory();
}

void QZSpread::OnInsert() {
    grid.EndEdit(false);
    const int c = grid.GetCurrentCol(), r = grid.GetCurrentRow();
    // The side heading of an alternative inserts an alternative without asking. Row 0's heading
    // and the corner fall through to the next test and do nothing.
    if (c < 0 && r >= 1) {
        AddAlternative();
        return;
    }
    if (r >= 0 || c < 0) return;
    measure* m = MeasureOf(c);
    DialogRequest request;
    request.parent = this;
    // RunDialog's answer is optional; an empty one differs from IDOK and so counts as a cancel.
    if (RunDialog(kInsDlg, request) != IDOK) return;
    // The dialog leaves its choice in assessstate: 1 asks for a measure, another value for a
    // category. A category needs a measure at the column and is refused for a labelled one.
    if (Analysis()->assessstate == 1)
        AddMeasure();
    else if (m && m->labelled)
        ShowError(u"Measures with labels can't have categories");
    else if (m)
        AddCategory();
}

// ---- deleting, cutting, copying and pasting ----

void QZSpread::OnDelete() {
    const int c = grid.GetCurrentCol(), r = grid.GetCurrentRow();
    namedclass* o = nullptr;
    // Only headings name an object to delete. A data cell, the corner and row 0 leave o null, and
    // the command does nothing.
    if (c < 0 && r >= 1) o = ObjectAt(r, false);
    if (r < 0 && c >= 0) o = ObjectAt(c, true);
    if (!o) return;
    // The name is cut to 335 characters to keep the question short: of a name of 400, the last 65
    // are dropped.
    const std::u16string name = std::u16string(o->longname()).substr(0, 335);
    if (AskYesNoCancel(base::format(u"OK to delete %s", name)) != IDYES) return;
    // The model's refusal comes before anything is recorded: no record of a deletion that did
    // not happen.
    if (DeleteObject(o, this)) OnUpdate(this, 1, nullptr);
}

void QZSpread::OnCut() {
    const int c = grid.GetCurrentCol(), r = grid.GetCurrentRow();
    namedclass* o = nullptr;
    if (r < 0 && c >= 0) o = ObjectAt(c, true);
    if (c < 0 && r >= 1) o = ObjectAt(r, false);
    if (!o) return;
    // Unlike Delete, Cut asks no question here; the grid is refilled only when CutObject reports
    // success.
    if (CutObject(o, this)) Refill(false);
}

void QZSpread::OnCopy() {
    const int c = grid.GetCurrentCol(), r = grid.GetCurrentRow();
    // A data cell copies its level, a heading copies its object. A multiplier cell in row 0 fits
    // none of the three cases and copies nothing.
    if (c >= 0 && r >= 1)
        CopyLevel(LevelAt(c, r));
    else if (r < 0 && c >= 0)
        CopyObject(ObjectAt(c, true));
    else if (c < 0 && r >= 1)
        CopyObject(ObjectAt(r, false));
}

void QZSpread::OnPaste() {
    const int c = grid.GetCurrentCol(), r = grid.GetCurrentRow();
    const ClipboardContent held = ClipboardHolds();
    // The place decides what may be pasted: a measure or category at a column heading, an
    // alternative at a side heading, a level in a data cell. Other content is ignored without a
    // message.
    if (r < 0 && c >= 0) {
        if (held == ClipboardContent::kMeasure && PasteMeasure(nullptr, this))
            OnUpdate(this, 18, nullptr);
        else if (held == ClipboardContent::kCategory && PasteCategory(MeasureOf(c), this))
            OnUpdate(this, 18, nullptr);
        return;
    }
    if (c < 0 && r >= 1) {
        if (held == ClipboardContent::kAlternative && PasteAlternative(this))
            OnUpdate(this, 18, nullptr);
        return;
    }
    if (c < 0 || r < 1 || held != ClipboardContent::kLevel) return;
    // True for a measure with categories: its level comes from theirs, so none can be pasted over
    // it.
    if (MarkMeasureColumn(c, false)) {
        ShowError(u"Sorry, can't paste here");
        return;
    }
    auto* x = static_cast<alter*>(ObjectAt(r, false));
    namedclass* o = ObjectAt(c, true);
    if (!PasteLevel(x, o, this)) return;
    // A category's level feeds its measure's, so the measure's column is shown anew as well as the
    // pasted cell.
    if (auto* cat = dynamic_cast<category*>(o)) RefreshObjectCells(cat->catmeasure);
    grid.EndEdit(false);
    FillCell(c, r);
}

// ---- categories ----

void QZSpread::OnShowCategories() {
    int c = grid.GetCurrentCol();
    measure* m = MeasureOf(c);
    if (!m || m->index >= static_cast<int>(expandedMeasures.size())) return;
    // From a category column, step back to the measure's own, which its categories follow: a
    // measure in column 4 with 3 categories has them in columns 5, 6 and 7.
    c = FindObjectRow(m, true);
    // A reference, so the toggle is stored in expandedMeasures, where later fills read it.
    int& entry = expandedMeasures[m->index];
    entry = entry == 1 ? 0 : 1;
    expandCheck = entry == 1;
    // Shown as a fill shows them, so that the next fill (an Undo, a change elsewhere) leaves
    // them as wide as they are now.
    for (int i = 1; i <= m->numcats(); ++i) {
        if (expandCheck)
            SizeCategoryColumn(c + i);
        else
            grid.ShowColumn(c + i, false);
        // Counts shown category columns over all measures. With 2 shown, expanding a measure with
        // 3 categories gives 5 and collapsing it gives 2 again; row 0 is hidden only when the
        // count reaches 0.
        categoryColumnsShown += expandCheck ? 1 : -1;
    }
    ShowMultipliersRow(categoryColumnsShown > 0);
    grid.RedrawAll();
}

void QZSpread::OnDataEntryStatus() {
    dataEntryStatus = !dataEntryStatus;
    OnUpdate(nullptr, 1, nullptr);
}

void QZSpread::OnProperties() {
    // Properties also open during an assessment; the second argument then is false, as it is for
    // the Add commands.
    if (currentObject && theMainFrame)
        theMainFrame->EditObjectProperties(currentObject, !Assessing());
}

// ---- probabilities and comments ----

// Asks before a group level's answers are replaced by the consensus; false when not to go on.
bool QZSpread::ReplaceGroupLevel(level* l) {
    // A missing or ordinary level needs no question, so the caller goes on.
    if (!l || !l->isgrp()) return true;
    if (AskYesNoCancel(u"Replace group level?") != IDYES) return false;
    // Slot 0 is the consensus. The level is replaced before savgrplevs, so that the set saves the
    // state after the change.
    l->setlev(l->value->v(0));
    if (tradeset* set = Analysis()->curtrades()) set->savgrplevs();
    return true;
}

bool QZSpread::DefineLabelProbability(int col, int row, measure* m, alter* x) {
    level* l = x->getlevel(m);
    if (!ReplaceGroupLevel(l)) return false;
    bool converted = false;
    // The dialog works on an lprob, so a plain label level is first turned into one with the same
    // text and comments. Everything needed from l is read before levels.set frees it.
    if (l->isA() != cid::lprob) {
        lprob* made = makelprob(m, x, LevelText(l).c_str());
        if (!made) return false;
        made->setcomments(l->comments.c_str());
        x->levels.set(made, m->index); // frees the old level
        converted = true;
    }
    // Fetched again, because l may have been freed by the conversion.
    auto* p = static_cast<lprob*>(x->getlevel(m));
    theLabelDialogOpen = true;
    DialogRequest request;
    request.parent = this;
    request.lev = p;
    // A dialog that is not there counts as cancelled: the state may hold an older answer.
    const bool ran = RunDialog(kLabelProbDlg, request).has_value();
    p->setlabel();
    // 1 keeps the probabilities, and the cell stops being a drop list. 111 goes back to a plain
    // label. 2, a cancel, undoes only a conversion made here: a level that was already an lprob
    // stays one.
    const int outcome = ran ? Analysis()->assessstate : 2;
    if (outcome == 1) {
        SetLabelCell(col, row, false);
    } else if ((outcome == 2 && converted) || outcome == 111) {
        labellevel* plain = makelabellevel(m, x, LevelText(p).c_str());
        if (plain) {
            // Comments are copied before levels.set replaces p, which must not be used afterwards.
            plain->setcomments(p->comments.c_str());
            x->levels.set(plain, m->index);
        }
        SetLabelCell(col, row, true);
    }
    theLabelDialogOpen = false;
    // True after a cancel too, so that the caller still refills the cell.
    return true;
}

void QZSpread::OnProbabilityComments() {
    if (Assessing()) {
        ShowError(CQZNAssess::RefusalWhileAssessing());
        return;
    }
    const int c = grid.GetCurrentCol(), r = grid.GetCurrentRow();
    namedclass* o = ObjectAt(c, true);
    auto* x = static_cast<alter*>(ObjectAt(r, false));
    if (r < 1 || c < 0 || !o || !x) return;
    auto* m = dynamic_cast<measure*>(o);
    if (m && m->labelled) {
        if (!DefineLabelProbability(c, r, m, x)) return;
    } else {
        // A measure with categories has no level of its own to define.
        if (MarkMeasureColumn(c, false)) return;
        grid.EndEdit(false);
        if (!ReplaceGroupLevel(x->getlevel(o))) return;
        DialogRequest request;
        request.parent = this;
        request.subject = o;
        request.alternative = x;
        // Read after ReplaceGroupLevel, so the dialog gets the level as it stands once a group
        // level has given way to its consensus.
        request.lev = x->getlevel(o);
        RunDialog(kQZProbDlg, request);
    }
    if (auto* cat = dynamic_cast<category*>(o); cat && cat->catmeasure) {
        // The measure's level is worked out from its categories, so calccats must run before its
        // column is shown.
        cat->catmeasure->calccats();
        RefreshObjectCells(cat->catmeasure);
    }
    grid.SetFocus();
    if (theMainFrame) theMainFrame->changedAlternative = x;
    if (theMainFrame) theMainFrame->AnalysisChanged(4, this);
    FillCell(c, r);
    Analysis()->modified = true;
    grid.RedrawAll();
}

// ---- group assessment ----

void QZSpread::OnBeginGroup() {
    qznanalysis* a = Analysis();
    const int c = grid.GetCurrentCol(), r = grid.GetCurrentRow();
    tradeset* set = a->curtrades();
    namedclass* o = ObjectAt(c, true);
    auto* x = static_cast<alter*>(ObjectAt(r, false));
    // The menu was enabled without regard to the cell, so headings, row 0 and a missing object are
    // turned away here.
    if (r < 1 || c < 0 || !o || !x || !set || set->grpkind == 0) {
        ShowError(u"Can't do group assessment here");
        return;
    }
    if (o->isA() == cid::category) {
        ShowError(u"Can't do group assessment for categories");
        return;
    }
    level* l = x->getlevel(o);
    // A level that is a probability can't be assessed by a group.
    if (!l || l->isprob()) {
        ShowError(u"Can't do group assessment here");
        return;
    }
    if (!theMainFrame) return;
    QuestionRequest request;
    request.owner = this;
    request.kind = qkind::matrixLevel;
    request.lev = l;
    // The question is made showing the consensus; the current question goes only once the new
    // one exists, and a refusal leaves the shown slot as it was.
    const int shown = set->curmem;
    // Member slot 0 is the consensus; setcurmem then puts the chosen slot into effect, both here
    // and when the old one is restored.
    set->curmem = 0;
    set->setcurmem(true);
    std::unique_ptr<GroupQuestion> question = MakeQuestion(request);
    if (!question) {
        set->curmem = shown;
        set->setcurmem(true);
        return;
    }
    GroupQuestion* asked = question.get();
    // Ownership moves but the object stays where it is, so asked remains valid. The previous
    // question is destroyed by this assignment.
    theMainFrame->groupQuestion = std::move(question);
    groupAlternative_ = x;
    groupObject_ = o;
    // A level that already has group answers skips the asking and goes straight to OnEndGroup.
    // Both messages are posted, not sent, so they are handled after this command has returned.
    if (l->isgrp())
        PostMessage(WM_COMMAND, ID_END_GROUP);
    else if (asked->Ask())
        theMainFrame->PostMessage(WM_COMMAND, ID_GROUP_QUESTION);
}

void QZSpread::OnEndGroup() {
    // Without a question there is nothing to end.
    GroupQuestion* question = theMainFrame ? theMainFrame->groupQuestion.get() : nullptr;
    if (!question) return;
    const int code = question->Close();
    grid.SetFocus();
    // Code 2 leaves the level unchanged. Code 114 asks the same question again, and other codes go
    // on to store an answer.
    if (code == 2) return;
    if (code == 114) {
        if (question->Ask()) theMainFrame->PostMessage(WM_COMMAND, ID_GROUP_QUESTION);
        return;
    }
    qznanalysis* a = Analysis();
    tradeset* set = a->curtrades();
    number* n = nullptr;
    // Code 112, or a question without a group number, stores its plain answer as a single number.
    if (code == 112 || !question->AnswerNumber()) {
        n = makenumber(question->PlainAnswer());
    } else {
        // The question keeps its own number and FinishGroupLevel takes ownership of what it is
        // given, so a copy is passed on.
        n = question->AnswerNumber()->dup();
        n->setnum(a->curind(), 129);
        if (set) set->savgrplevs();
    }
    // The cell the question was begun on, wherever the current cell went since.
    auto found = std::find(columnObjects.begin(), columnObjects.end(), groupObject_);
    int col = found == columnObjects.end() ? -1 : static_cast<int>(found - columnObjects.begin());
    int row = RowOf(groupAlternative_);
    // If the alternative or the column has gone from the matrix, the current cell takes the
    // answer.
    if (col < 0 || row < 1) {
        col = grid.GetCurrentCol();
        row = grid.GetCurrentRow();
    }
    FinishGroupLevel(col, row, n);
}

void QZSpread::FinishGroupLevel(int col, int row, number* value) {
    // Owned from the start, so an early return frees the number; it is released only when handed
    // to the level.
    std::unique_ptr<number> owned(value);
    level* l = LevelAt(col, row);
    qznanalysis* a = Analysis();
    tradeset* set = a->curtrades();
    if (!l || !value) return;
    // The level held before the first group answer is copied into the set's ownlevs. One that is
    // already a group level is not copied, or group answers would land among the own levels.
    if (!l->isgrp() && set) set->ownlevs.Add(l->dup());
    l->setlev(owned.release());
    l->entered = true;
    // Saved after setlev, so that the new number is included.
    if (set) set->savgrplevs();
    grid.EndEdit(false);
    FillCell(col, row);
    a->modified = true;
    if (theMainFrame) {
        theMainFrame->changedAlternative = static_cast<alter*>(ObjectAt(row, false));
        theMainFrame->AnalysisChanged(4, this);
    }
    grid.SetFocus();
}

int QZSpread::RowOf(const alter* x) const {
    auto found = std::find(rowObjects.begin(), rowObjects.end(), x);
    // Row 0 is the multipliers, so position 2 in rowObjects is row 3. A null or absent alternative
    // gives -1.
    return !x || found == rowObjects.end() ? -1 : static_cast<int>(found - rowObjects.begin()) + 1;
}

// ---- sort and options ----

void QZSpread::OnSortMatrix() {
    // ChooseSortKeys works on copies, so a cancel leaves the stored keys alone. The matrix is
    // rebuilt either way, which sorts it again by the keys in force.
    int key1 = sortKey1, dir1 = sortDir1, key2 = sortKey2, dir2 = sortDir2;
    if (ChooseSortKeys(key1, dir1, key2, dir2)) {
        sortKey1 = key1;
        sortDir1 = dir1;
        sortKey2 = key2;
        sortDir2 = dir2;
    }
    Rebuild();
}

void QZSpread::OnUpdateMatrix() {
    QZMatrixDlg dialog(this);
    dialog.showCategories = showCategories;
    dialog.goalShown = goalShown;
    if (dialog.DoModal() != IDOK) return;
    showCategories = dialog.showCategories;
    goalShown = dialog.goalShown;
    // The title carries the goal's name, so it follows goalShown.
    RefreshTitle();
    Rebuild();
}
