// The "Organize/Review" tab: which goals have a MUF of their own, with a status image each.
#include "app/assess/MUFSheet.h"

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CTreeCtrl.h"

namespace {

constexpr int kImageWidth = 20;
// Questions are modal: a second click while one is asked does nothing.
bool busy = false;

// Shortens the text to at most length UTF-16 units; shorter text passes unchanged.
std::u16string Cut(std::u16string text, std::size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

} // namespace

const CommandMap& MUFGoal::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        CPaneDialog::GetCommandMap(),
        {
            M::On(IDC_ORGANIZE_HAS_MUF, &MUFGoal::OnHasMuf),
            M::On(IDC_ORGANIZE_NO_MUF, &MUFGoal::OnNoMuf),
            M::OnNotify(TVN_SELCHANGED, IDC_ORGANIZE_TREE, &MUFGoal::OnTreeSelChanged),
        });
    return map;
}

CTreeCtrl* MUFGoal::Tree() {
    return GetDlgItemAs<CTreeCtrl>(IDC_ORGANIZE_TREE);
}

void MUFGoal::Init() {
    shownAnalysis = theAnalysis;
    initialised = true;
    if (CTreeCtrl* tree = Tree()) tree->SetImageList(IDB_TREE_IMAGES, kImageWidth);
    // The tree marks the goal whose MUF the tabs show: selecting another would make it the
    // analysis's current goal and read its status anew, behind the images just drawn.
    goal* current = sheet.CurrentGoal();
    FillTree();
    SetRadios(current);
    if (CTreeCtrl* tree = Tree()) tree->SelectItem(static_cast<HTREEITEM>(currentItem));
}

// Picks the image from the MUF's status: 2 gives image 0, 1 gives image 3, and any other status
// gives image 1. Image 2 marks a goal without a MUF of its own, or the lack of a preference set.
int MUFGoal::ImageOf(goal* g) {
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (!set || !set->hasmuf(g)) return 2;
    muf* m = g->muffor(set);
    int status = m ? m->status : 0;
    if (status == 2) return 0;
    return status == 1 ? 3 : 1;
}

void MUFGoal::FillTree() {
    CTreeCtrl* tree = Tree();
    if (!tree || !theAnalysis) return;
    tree->DeleteAllItems();
    // Deleting the items made the old handle invalid. It stays null unless AddGoalItem meets the
    // sheet's current goal again.
    currentItem = nullptr;
    if (goal* top = theAnalysis->g(0)) AddGoalItem(top, TVI_ROOT);
}

// Adds the goal and then, recursively, its subgoals in member order; other members are skipped.
// FillTree has already checked that the tree exists.
void MUFGoal::AddGoalItem(goal* g, void* parent) {
    CTreeCtrl* tree = Tree();
    HTREEITEM item = tree->InsertItem(Cut(g->name(), 255), static_cast<HTREEITEM>(parent));
    int image = ImageOf(g);
    tree->SetItemImage(item, image, image);
    if (g->index == sheet.currentGoalIndex) currentItem = item;
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i) {
        member* m = g->members.mem(i);
        if (m && m->isA() == cid::goal) AddGoalItem(static_cast<goal*>(m), item);
    }
    // Expanding comes after the children are in, because a tree item without children cannot be
    // expanded.
    tree->Expand(item, TVE_EXPAND);
}

// Finds the goal by the item's text, not by a stored pointer. The text must therefore remain the
// bare goal name: a status or number added to it in AddGoalItem would break this lookup.
goal* MUFGoal::SelectedGoal() {
    CTreeCtrl* tree = Tree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    if (!item || !theAnalysis) return nullptr;
    std::u16string text = tree->GetItemText(item);
    return theAnalysis->g(theAnalysis->goals.getstrindex(text.c_str()));
}

// A null goal or a missing preference set selects the "no MUF" button.
void MUFGoal::SetRadios(goal* g) {
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    bool own = g && set && set->hasmuf(g);
    CheckRadioButton(IDC_ORGANIZE_HAS_MUF, IDC_ORGANIZE_NO_MUF,
                     own ? IDC_ORGANIZE_HAS_MUF : IDC_ORGANIZE_NO_MUF);
}

// The goal is fetched before the question because FillTree deletes the items and the selection
// with them; the later steps use g. After any answer but yes, SetRadios returns the buttons to the
// unchanged state, since the click has already moved them.
void MUFGoal::OnHasMuf() {
    if (busy) return;
    goal* g = SelectedGoal();
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (!g || !set || set->hasmuf(g)) return;
    busy = true;
    int answer = AskYesNoCancel(Cut(base::format(u"Add a utility function for %s", g->name()), 335));
    if (answer == IDYES) {
        set->addmuffor(g);
        FillTree();
        sheet.SelectGoal(g);
    }
    SetRadios(g);
    busy = false;
    sheet.StoreWeights();
}

void MUFGoal::OnNoMuf() {
    if (busy) return;
    goal* g = SelectedGoal();
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (!g || !set) return;
    // The overall goal keeps its MUF, so the request ends here and the buttons are set back.
    if (g->index == 0) {
        ShowError(u"Can't delete OVERALL goal's MUF");
        SetRadios(g);
        return;
    }
    if (!set->hasmuf(g)) return;
    busy = true;
    int answer = AskYesNoCancel(Cut(base::format(u"Delete the MUF for %s", g->name()), 335));
    if (answer == IDYES) {
        set->delmuffor(g);
        FillTree();
    }
    SetRadios(g);
    busy = false;
    sheet.StoreWeights();
}

void MUFGoal::OnTreeSelChanged(NMHDR*, LRESULT*) {
    goal* g = SelectedGoal();
    if (!g) return;
    SetRadios(g);
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    // Only a goal with its own MUF becomes the sheet's goal. Selecting another just updates the
    // buttons, so that a MUF can be added for it.
    if (set && set->hasmuf(g)) sheet.SelectGoal(g);
}
