/*
 * Decides which menu popups and toolbar buttons go with a kind of window. ClassifyView turns a
 * view into its kind, the value that RemoveForeignPopups and ToolbarButtonsFor work from.
 * ToolbarButtonSets runs ToolbarButtonsFor over the whole range of kinds to collect the distinct
 * results.
 */
#include "app/shell/ViewKind.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "platform/core/CMenu.h"
#include "platform/core/CView.h"

namespace {

// The count doubles as a check that the menu is still whole: once popups have been removed, ten or
// eleven are left and RemoveForeignPopups refuses the menu.
constexpr int kMenu101Popups = 16;

// Which popup of menu 101 each view-specific kind keeps.
struct KindPopup {
    int position;
    ViewKind kind;
};
// Listed from the highest position down, an order the removal loop depends on. A kind that is
// missing here, such as kGraphicView, loses all six popups.
constexpr KindPopup kKindPopups[] = {
    {8, kDataMatrix},         {7, kGoalsHierarchy}, {6, kAhpSpread},
    {5, kDynamicSensitivity}, {4, kTradeoffAssess}, {3, kSufAssess},
};

const std::vector<int>& CommonButtons() {
    static const std::vector<int> ids = {ID_FILE_NEW,         ID_FILE_OPEN,      ID_FILE_SAVE,
                                         ID_FILE_PRINT,       ID_FACILITATOR,    ID_BRAINSTORMING,
                                         ID_SELECT_PREFSETS,  ID_ASSESS_WEIGHTS, ID_ASSESS_SUFS,
                                         ID_RANK_ALTERNATIVES};
    return ids;
}

std::vector<int> KindButtons(ViewKind kind) {
    // There is no default label, so a compiler can warn when a new kind has no case. The return
    // after the switch serves values outside the enumeration.
    switch (kind) {
    case kGraphicView:
    case kResultsMatrix:
    case kCommentsSummary:
    case kDynamicSensitivity:
        return {ID_SORT, ID_ZOOM_IN, ID_ZOOM_OUT};
    case kDataMatrix:
        return {ID_SORT,        ID_ZOOM_IN,      ID_ZOOM_OUT,
                ID_BEGIN_GROUP, ID_EXPAND,       ID_PROBABILITY_COMMENTS,
                ID_ADD_MEASURE, ID_ADD_CATEGORY, ID_ADD_ALTERNATIVE,
                ID_EDIT_DELETE};
    case kGoalsHierarchy:
        return {ID_SORT,     ID_ZOOM_IN,     ID_ZOOM_OUT,   ID_EXPAND,
                ID_ADD_GOAL, ID_ADD_MEASURE, ID_EDIT_DELETE};
    case kAhpSpread:
    case kDirectWeights:
        return {ID_SORT, ID_ZOOM_IN, ID_ZOOM_OUT, ID_BEGIN_GROUP};
    case kTradeoffReview:
        return {ID_ZOOM_IN, ID_ZOOM_OUT};
    case kTradeoffAssess:
    case kDirectSuf:
        return {ID_ZOOM_IN, ID_ZOOM_OUT, ID_BEGIN_GROUP};
    case kSufAssess:
        return {ID_ZOOM_IN, ID_ZOOM_OUT, ID_BEGIN_GROUP, ID_ASSESS_UTILITY, ID_ASSESS_VALUE};
    case kGroupQuestion:
        return {ID_END_GROUP};
    case kHierarchyTree:
    case kBrainstormBoard:
        return {ID_EDIT_CUT, ID_EDIT_COPY,   ID_EDIT_PASTE,  ID_SORT,         ID_ZOOM_IN,
                ID_ZOOM_OUT, ID_ADD_GOAL,    ID_ADD_MEASURE, ID_ADD_CATEGORY, ID_ADD_ALTERNATIVE,
                ID_NEW_ITEM, ID_EDIT_DELETE, ID_PROMOTE};
    case kNoView:
    case kBrainstormTree:
        return {};
    }
    return {};
}

} // namespace

ViewKind ClassifyView(const CView* view) {
    // The cast gives null both for a null view and for a view of another class, and either one
    // counts as kNoView.
    const auto* shellView = dynamic_cast<const ShellView*>(view);
    return shellView ? shellView->GetViewKind() : kNoView;
}

bool RemoveForeignPopups(CMenu& menu, ViewKind kind) {
    // This test and the loop after it come before the first removal, so a false answer means an
    // untouched menu.
    if (menu.GetMenuItemCount() != kMenu101Popups) return false;
    for (int i = 0; i < kMenu101Popups; ++i)
        if (!menu.GetSubMenu(i)) return false;
    // Highest position first, so the lower positions stay where they are.
    for (const KindPopup& p : kKindPopups)
        if (p.kind != kind) menu.RemoveMenu(p.position, MF_BYPOSITION);
    return true;
}

std::vector<int> ToolbarButtonsFor(ViewKind kind, bool hasOptionsDialog) {
    std::vector<int> ids = CommonButtons();
    for (int id : KindButtons(kind))
        ids.push_back(id);
    if (hasOptionsDialog) ids.push_back(ID_UPDATE_WINDOW);
    ids.push_back(ID_HELP);
    ids.push_back(ID_CONTEXT_HELP);
    return ids;
}

std::vector<std::vector<int>> ToolbarButtonSets() {
    std::vector<std::vector<int>> sets;
    // Counts on the kinds being consecutive, with kNoView first and kBrainstormTree last; a kind
    // added after that one would be left out.
    for (int kind = kNoView; kind <= kBrainstormTree; ++kind)
        for (bool options : {false, true}) {
            std::vector<int> set = ToolbarButtonsFor(static_cast<ViewKind>(kind), options);
            // Sets are equal only with the same ids in the same order. kNoView and kBrainstormTree
            // have no buttons of their own, so they share one set.
            if (std::find(sets.begin(), sets.end(), set) == sets.end()) sets.push_back(set);
        }
    return sets;
}
