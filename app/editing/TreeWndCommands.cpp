// The brainstorming tree pane's notifications and commands with their enabling.
#include "app/editing/TreeWnd.h"

#include "app/editing/CMyTreeCtrl.h"
#include "app/editing/HierarchyResources.h"
#include "app/editing/brainstormWin.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/HierarchyMoves.h"
#include "app/shell/ModelClipboard.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/UndoItem.h"
#include "app/shell/qznanalysis.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/namestyles.h"

namespace {

// The hint and the sending view go on to the main frame. Without a main frame nothing is
// announced, and the edit itself still stands.
void AnnounceTreeChange(int hint, CView* sender) {
    if (theMainFrame) theMainFrame->AnalysisChanged(hint, sender);
}

// The record is owned here until the main frame takes it over; without a main frame it is
// destroyed on return, so callers need no check of their own.
void Append(std::unique_ptr<UndoItem> item) {
    if (theMainFrame) theMainFrame->AppendUndoItem(std::move(item));
}

// Where a new goal or measure goes: under the selected goal, or beside the selected measure.
goal* MemberParent(namedclass* o) {
    if (!o) return nullptr;
    if (o->isA() == cid::goal) return static_cast<goal*>(o);
    if (o->isA() == cid::measure) return static_cast<measure*>(o)->parent;
    // Categories and alternatives have no place for a goal or measure. The null makes the add
    // commands do nothing and OnUpdateAddMember disable them.
    return nullptr;
}

// With a category selected the new one becomes its sibling under the same measure. Goals and
// alternatives give null, as categories hang only from measures.
measure* CategoryOwner(namedclass* o) {
    if (!o) return nullptr;
    if (o->isA() == cid::measure) return static_cast<measure*>(o);
    if (o->isA() == cid::category) return static_cast<category*>(o)->catmeasure;
    return nullptr;
}

// Leaves the object in the main frame's slot for its kind; the other slots keep what they had.
// Callers fill the slot before AnnounceTreeChange, so that whoever answers the hint can find the
// object there. The class id must be tested first, because the casts are unchecked.
void NoteChanged(namedclass* o) {
    CMainFrame* f = theMainFrame;
    if (!f || !o) return;
    switch (o->isA()) {
    case cid::goal:
        f->changedGoal = static_cast<goal*>(o);
        break;
    case cid::measure:
        f->changedMeasure = static_cast<measure*>(o);
        break;
    case cid::category:
        f->changedCategory = static_cast<category*>(o);
        break;
    case cid::alter:
        f->changedAlternative = static_cast<alter*>(o);
        break;
    }
}

} // namespace

const CommandMap& TreeWnd::GetCommandMap() const {
    using M = CommandMap;
    using W = TreeWnd;
    // Built once, at the first call, on top of the base view's map. The notifications are tied to
    // kTreeId, so a rebuilt tree control has to carry the same id to be heard.
    static const M map(CMavQZNView::GetCommandMap(),
                       {
                           M::OnNotify(TVN_ENDLABELEDIT, kTreeId, &W::OnEndLabelEdit),
                           M::OnNotify(TVN_BEGINLABELEDIT, kTreeId, &W::OnBeginLabelEdit),
                           M::OnNotify(TVN_ITEMEXPANDING, kTreeId, &W::OnItemExpanding),
                           M::OnNotify(TVN_BEGINDRAG, kTreeId, &W::OnBeginDrag),
                           M::OnNotify(TVN_SELCHANGED, kTreeId, &W::OnSelChanged),
                           M::OnMessage(kDeleteRetired, &W::OnDeleteRetired),
                           M::On(ID_ADD_GOAL, &W::OnAddGoal),
                           M::On(ID_ADD_MEASURE, &W::OnAddMeasure),
                           M::On(ID_ADD_CATEGORY, &W::OnAddCategory),
                           M::On(ID_ADD_ALTERNATIVE, &W::OnAddAlternative),
                           M::On(ID_NEW_ITEM, &W::OnNewItem),
                           M::On(ID_EDIT_LABEL, &W::OnEditLabel),
                           M::On(ID_EDIT_COPY, &W::OnCopy),
                           M::On(ID_EDIT_CUT, &W::OnCut),
                           M::On(ID_EDIT_PASTE, &W::OnPaste),
                           M::On(ID_EDIT_DELETE, &W::OnDelete),
                           M::On(ID_PROMOTE, &W::OnPromote),
                           M::On(ID_EXPAND, &W::OnExpand),
                           M::On(ID_PROPERTIES, &W::OnProperties),
                           M::On(ID_ZOOM_IN, &W::OnZoomIn),
                           M::On(ID_ZOOM_OUT, &W::OnZoomOut),
                           M::OnUpdate(ID_ADD_GOAL, &W::OnUpdateAddMember),
                           M::OnUpdate(ID_ADD_MEASURE, &W::OnUpdateAddMember),
                           M::OnUpdate(ID_ADD_CATEGORY, &W::OnUpdateAddCategory),
                           M::OnUpdate(ID_ADD_ALTERNATIVE, &W::OnUpdateModelAlways),
                           M::OnUpdate(ID_NEW_ITEM, &W::OnUpdateAlways),
                           M::OnUpdate(ID_EDIT_COPY, &W::OnUpdateObject),
                           M::OnUpdate(ID_EDIT_CUT, &W::OnUpdateObject),
                           M::OnUpdate(ID_EDIT_PASTE, &W::OnUpdatePaste),
                           M::OnUpdate(ID_EDIT_DELETE, &W::OnUpdateDelete),
                           M::OnUpdate(ID_PROMOTE, &W::OnUpdatePromote),
                           M::OnUpdate(ID_EXPAND, &W::OnUpdateExpand),
                           M::OnUpdate(ID_PROPERTIES, &W::OnUpdateAlways),
                       });
    return map;
}

// The flag is read from theAnalysis, while the commands edit analysisShown. With no analysis the
// answer is false.
bool TreeWnd::Assessing() const {
    return theAnalysis && theAnalysis->assessing;
}

// The adds, cut, paste and delete call this before they look at the selection, so the panes close
// even when the command then finds nothing to do.
void TreeWnd::HidePanes() {
    if (!theMainFrame) return;
    theMainFrame->HideWeightsPane();
    theMainFrame->HideSufPane();
}

// ---- label edits ----

void TreeWnd::OnBeginLabelEdit(NMHDR* header, LRESULT* result) {
    // A result of 1 refuses the edit. The alternatives root is known by two signs together, its
    // heading and having no object: a goal that happens to bear the same words has an object and
    // stays editable.
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    // While this is set, OnSelChanged puts mouse selections into pendingObject, and Delete is
    // disabled.
    labelEditing = true;
    *result = info->item.text == AlternativesHeading() && !ObjectOfItem(info->item.hItem) ? 1 : 0;
}

// The edited item's own object is renamed, whichever object the mouse last made current.
void TreeWnd::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    *result = 0;
    if (!info->hasText) return;
    labelEditing = false;
    // The cut to 255 characters comes before Rename splits the text, so in the ID and name display
    // the ID, the space and the name share that length.
    std::u16string text = info->item.text.substr(0, 255);
    namedclass* object = ObjectOfItem(info->item.hItem);
    // A result of 1 lets the control keep the typed label. When Rename refuses, the result stays 0
    // and the old label comes back.
    if (object && Rename(object, text)) *result = 1;
    // An item clicked during the edit was set aside by OnSelChanged; it becomes current only now,
    // after the rename.
    if (pendingObject) {
        currentObject = pendingObject;
        pendingObject = nullptr;
    }
}

// The display mode decides what the typed text means: the name, the ID, or both. Each undo record
// is given the old text, so it has to be built before the setter that replaces that text.
bool TreeWnd::Rename(namedclass* o, const std::u16string& text) {
    const int display = analysisShown->namedisplay;
    if (display == IDC_NAMES_BY_ID_AND_NAME) {
        // The first space divides the two: "G1 Total cost" gives the ID "G1" and the name "Total
        // cost". Without a space the rename is refused here, before any record or change is made.
        const std::size_t blank = text.find(u' ');
        if (blank == std::u16string::npos) {
            ShowError(u"must be a space between ID and name");
            return false;
        }
        // This mode appends two records, one for the name and one for the ID, since each record
        // holds a single old text.
        Append(std::make_unique<UndoItem>(o, o->getname(), UndoItem::kChangeName));
        o->setname(text.substr(blank + 1).c_str());
        Append(std::make_unique<UndoItem>(o, o->id(), UndoItem::kChangeId));
        o->setid(text.substr(0, blank).c_str());
    } else if (display == IDC_NAMES_BY_ID) {
        Append(std::make_unique<UndoItem>(o, o->id(), UndoItem::kChangeId));
        o->setid(text.c_str());
    } else {
        Append(std::make_unique<UndoItem>(o, o->getname(), UndoItem::kChangeName));
        o->setname(text.c_str());
    }
    // Runs after the setters, so it works on the new text, and before the announcement, so that
    // the views find the name in its final form.
    o->uniquename();
    NoteChanged(o);
    AnnounceTreeChange(3, this);
    analysisShown->modified = true;
    return true;
}

// Reached through the command that Added posts. The item is looked up from currentObject, because
// items belong to one tree control and the outline has been rebuilt since the object was added.
void TreeWnd::OnEditLabel() {
    if (!currentObject || !tree_) return;
    HTREEITEM item = tree_->FindItemByObject(currentObject);
    if (!item) return;
    // The Win32 tree view opens a label only while it has the focus, so the focus comes before
    // EditLabel.
    tree_->SetFocus();
    tree_->SelectItem(item);
    tree_->EditLabel(item);
}

// ---- selecting, expanding and dragging ----

// The object of the item the user selected becomes current (pending while a label is edited).
void TreeWnd::OnSelChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* nm = reinterpret_cast<NMTREEVIEW*>(header);
    // Selections made by the keyboard or by code, such as SelectItem in OnEditLabel, leave
    // currentObject as it is.
    if (nm->action != TVC_BYMOUSE) return;
    // The alternatives root has no object, so clicking it keeps the previous one.
    if (namedclass* o = ObjectOfItem(nm->itemNew.hItem))
        (labelEditing ? pendingObject : currentObject) = o;
}

void TreeWnd::OnItemExpanding(NMHDR* header, LRESULT* result) {
    *result = 0;
    // Expansions reported while the tree is being filled are not the user's and must not overwrite
    // the states kept in the model.
    if (!tree_ || tree_->filling) return;
    auto* nm = reinterpret_cast<NMTREEVIEW*>(header);
    const bool open = nm->action == TVE_EXPAND;
    namedclass* o = ObjectOfItem(nm->itemNew.hItem);
    // The open state is kept in the goal or measure rather than in the item, because a rebuild
    // throws the items away. The alternatives root has no object to hold it, so its state lives in
    // alternativesExpanded.
    if (o && (o->isA() == cid::goal || o->isA() == cid::measure))
        static_cast<member*>(o)->treeexpanded = open;
    else if (!o && nm->itemNew.text == AlternativesHeading())
        alternativesExpanded = open;
}

void TreeWnd::OnBeginDrag(NMHDR*, LRESULT* result) {
    *result = 0;
    if (tree_) tree_->BeginDrag();
}

void TreeWnd::OnExpand() {
    HTREEITEM item = tree_ ? tree_->GetSelectedItem() : nullptr;
    if (!item) return;
    tree_->Expand(item, TVE_TOGGLE);
    namedclass* o = ObjectOfItem(item);
    // A toggle does not say which way it went, so the new state is read back from the control
    // before it is stored.
    if (o && (o->isA() == cid::goal || o->isA() == cid::measure))
        static_cast<member*>(o)->treeexpanded = tree_->GetItemState(item, TVIS_EXPANDED) != 0;
}

void TreeWnd::OnUpdateExpand(CCmdUI* ui) {
    HTREEITEM item = tree_ ? tree_->GetSelectedItem() : nullptr;
    namedclass* o = ObjectOfItem(item);
    // A goal can be expanded even when empty; a measure only when it has categories. Alternatives
    // and the alternatives root leave the command disabled.
    bool able = o && o->isA() == cid::goal;
    if (o && o->isA() == cid::measure) able = static_cast<measure*>(o)->numcats() > 0;
    ui->Enable(able && !Assessing());
    ui->SetCheck(able && tree_->GetItemState(item, TVIS_EXPANDED) != 0);
}

// ---- adding ----

// The new object is shown with its label open for the name.
void TreeWnd::Added(namedclass* object) {
    // The outline is rebuilt first, so that the new object has an item by the time its label
    // opens. The label command is posted, not called, so it runs after the add command has
    // returned, and currentObject tells it which item to open.
    BuildPicture();
    Invalidate(true);
    currentObject = object;
    PostMessage(WM_COMMAND, ID_EDIT_LABEL);
}

void TreeWnd::OnAddGoal() {
    HidePanes();
    goal* parent = MemberParent(SelectedObject());
    if (!parent) return;
    analysis* a = analysisShown;
    // The goal is made with the present count as its number: with 3 goals in the analysis, the new
    // one gets 3.
    goal* g = makegoal(a->numgoals(), a, parent);
    // The undo record waits until the model has accepted the goal, so a refused add leaves nothing
    // to undo.
    if (!g || !a->addgoal(g)) return;
    Append(AddRecord(g, UndoItem::kAddGoal, parent));
    // Set before Added rebuilds the outline, so that the branch with the new goal is open and its
    // label can be reached.
    parent->treeexpanded = true;
    NoteChanged(g);
    AnnounceTreeChange(18, this);
    a->recalctrades();
    a->modified = true;
    Added(g);
}

void TreeWnd::OnAddMeasure() {
    HidePanes();
    // With a measure selected this is that measure's goal, so the new measure becomes its sibling.
    goal* parent = MemberParent(SelectedObject());
    if (!parent) return;
    analysis* a = analysisShown;
    measure* m = makemeasure(a->nummeas(), a, parent);
    if (!m || !a->addmeas(m)) return;
    Append(AddRecord(m, UndoItem::kAddMeasure, parent));
    parent->treeexpanded = true;
    a->recalctrades();
    a->modified = true;
    NoteChanged(m);
    AnnounceTreeChange(18, nullptr);
    Added(m);
}

void TreeWnd::OnAddCategory() {
    HidePanes();
    // Only a measure or a category leads to an owner; with a goal selected the command ends here.
    measure* m = CategoryOwner(SelectedObject());
    if (!m) return;
    analysis* a = analysisShown;
    category* c = makecategory(m, a);
    if (!c || !a->addcat(c)) return;
    Append(AddRecord(c, UndoItem::kAddCategory, m));
    m->treeexpanded = true;
    NoteChanged(c);
    a->recalctrades();
    a->modified = true;
    AnnounceTreeChange(18, this);
    Added(c);
}

void TreeWnd::OnAddAlternative() {
    HidePanes();
    analysis* a = analysisShown;
    alter* x = makealter(a->numalts(), a);
    if (!x) return;
    // The name is made unique before the alternative joins the analysis. No selection is needed,
    // as alternatives have no parent, and the undo record names none either.
    x->uniquename();
    if (!a->addalt(x)) return;
    Append(std::make_unique<UndoItem>(x, UndoItem::kAddAlternative));
    NoteChanged(x);
    AnnounceTreeChange(18, this);
    a->recalctrades();
    a->modified = true;
    Added(x);
}

void TreeWnd::OnNewItem() {
    // New items live on the board, not in the outline, so the command is handed over and the tree
    // is not rebuilt.
    if (board) board->OnNewItem();
}

void TreeWnd::OnUpdateAddMember(CCmdUI* ui) {
    // The same helper picks the parent in the commands, so they are enabled exactly for the
    // selections they can use.
    ui->Enable(!Assessing() && MemberParent(SelectedObject()) != nullptr);
}

void TreeWnd::OnUpdateAddCategory(CCmdUI* ui) {
    ui->Enable(!Assessing() && CategoryOwner(SelectedObject()) != nullptr);
}

void TreeWnd::OnUpdateModelAlways(CCmdUI* ui) {
    ui->Enable(!Assessing());
}

// Serves New Item and Properties, which check for themselves whether there is a board or an object
// to work on.
void TreeWnd::OnUpdateAlways(CCmdUI* ui) {
    ui->Enable(true);
}

// ---- clipboard and deleting ----

void TreeWnd::OnCopy() {
    // Copying leaves the model alone, so there is no rebuild and no modified mark.
    if (namedclass* o = SelectedObject()) CopyObject(o);
}

void TreeWnd::OnCut() {
    HidePanes();
    namedclass* o = SelectedObject();
    // When the cut does not take place the outline and the modified mark stay untouched.
    if (!o || !CutObject(o, this, true, UndoRecording::kKeepsOlder)) return;
    analysisShown->modified = true;
    BuildPicture();
}

void TreeWnd::OnPaste() {
    HidePanes();
    namedclass* o = SelectedObject();
    // An alternative can be pasted with nothing selected. The other kinds need an owner found from
    // the selection by the same helpers the adds use; with none, pasted stays null and the command
    // ends without a change.
    const ClipboardContent held = ClipboardHolds();
    namedclass* pasted = nullptr;
    if (held == ClipboardContent::kAlternative) {
        pasted = PasteAlternative(this);
    } else if (held == ClipboardContent::kCategory && CategoryOwner(o)) {
        if (category* c = PasteCategory(CategoryOwner(o), this)) {
            Append(std::make_unique<UndoItem>(c, UndoItem::kAddCategory));
            pasted = c;
        }
    } else if (held == ClipboardContent::kMeasure && MemberParent(o)) {
        if (measure* m = PasteMeasure(MemberParent(o), this)) {
            Append(std::make_unique<UndoItem>(m, UndoItem::kAddMeasure));
            pasted = m;
        }
    } else if (held == ClipboardContent::kGoal && MemberParent(o)) {
        if (goal* g = PasteGoal(MemberParent(o), this)) {
            Append(std::make_unique<UndoItem>(g, UndoItem::kAddGoal));
            pasted = g;
        }
    }
    if (!pasted) return;
    analysisShown->modified = true;
    BuildPicture();
}

void TreeWnd::OnUpdatePaste(CCmdUI* ui) {
    namedclass* o = SelectedObject();
    const ClipboardContent held = ClipboardHolds();
    // Mirrors the branches of OnPaste. With a measure on the clipboard, for example, a selected
    // goal or measure fits, but a selected category does not, since MemberParent gives null for
    // it.
    bool fits = held == ClipboardContent::kAlternative;
    if (o && o->isA() == cid::measure)
        fits |= held == ClipboardContent::kCategory || held == ClipboardContent::kMeasure ||
                held == ClipboardContent::kGoal;
    if (o && o->isA() == cid::goal)
        fits |= held == ClipboardContent::kMeasure || held == ClipboardContent::kGoal;
    if (o && o->isA() == cid::category) fits |= held == ClipboardContent::kCategory;
    ui->Enable(fits && (o || held == ClipboardContent::kAlternative) && !Assessing());
}

// The undo record goes on the list only when the model has deleted the object, after the
// records of the edits before it, which stay.
void TreeWnd::OnDelete() {
    HidePanes();
    namedclass* o = SelectedObject();
    // An open label still needs its object: OnEndLabelEdit looks it up when the edit ends.
    if (!o || labelEditing) return;
    if (!DeleteObject(o, this, UndoRecording::kKeepsOlder)) return;
    analysisShown->modified = true;
    BuildPicture();
}

void TreeWnd::OnUpdateObject(CCmdUI* ui) {
    ui->Enable(SelectedObject() != nullptr && !Assessing());
}

void TreeWnd::OnUpdateDelete(CCmdUI* ui) {
    namedclass* o = SelectedObject();
    // The first goal, g(0), cannot be deleted from the menu, and neither can anything while a
    // label is open.
    ui->Enable(o && o != analysisShown->g(0) && !labelEditing && !Assessing());
}

// ---- promoting, properties ----

// The undo list is emptied only when something was converted (by PromoteOrDemote).
void TreeWnd::OnPromote() {
    namedclass* o = SelectedObject();
    if (!o) return;
    HidePanes();
    // The call hands back the object to go on with, or null when nothing was converted. After it
    // only moved is used, not o.
    namedclass* moved = PromoteOrDemote(o, this);
    if (!moved) return;
    if (moved->isA() == cid::goal || moved->isA() == cid::measure) {
        auto* m = static_cast<member*>(moved);
        m->boxopen = true;
        // The parent's box is opened as well as the object's own, so that the converted object is
        // not hidden inside a closed one.
        if (m->parent) m->parent->boxopen = true;
    }
    analysisShown->modified = true;
    BuildPicture();
}

void TreeWnd::OnUpdatePromote(CCmdUI* ui) {
    namedclass* o = SelectedObject();
    analysis* a = analysisShown;
    bool able = false;
    // This plain text stays, disabled, for an empty selection, for alternatives and for the first
    // goal.
    std::u16string text = u"&Promote";
    if (o && o->isA() == cid::category) {
        able = true;
        text = u"&Promote to Measure";
    } else if (o && o->isA() == cid::goal && o != a->g(0)) {
        able = a->numgoals() > 1;
        text = u"&Demote to Measure";
    } else if (o && o->isA() == cid::measure) {
        // The only measure cannot be promoted, so this command does not leave the analysis without
        // measures.
        able = a->nummeas() > 1;
        text = u"&Promote to Goal";
    }
    ui->Enable(able && !Assessing());
    // One command goes both ways, so its text is set anew at each update to say what would happen
    // to the selected object.
    ui->SetText(text);
}

void TreeWnd::OnProperties() {
    if (!currentObject) return;
    // The old currentObject only decides whether to go on; what is opened is the selection that
    // replaces it, which is why it is tested again.
    currentObject = SelectedObject();
    if (!currentObject || !theMainFrame) return;
    theMainFrame->EditObjectProperties(currentObject, true);
    // Once the properties have been shown, mouse selections go straight to currentObject again and
    // Delete is no longer held back.
    labelEditing = false;
}
