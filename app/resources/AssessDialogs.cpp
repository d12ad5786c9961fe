// Dialog templates of preference assessment: the weights pane's three tabs.
#include "app/resources/AppResources.h"

#include <iterator>

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace assess_dialogs {

using platform::ControlKind;
using platform::DialogTemplate;

// The list boxes keep the height the layout gives them.
constexpr unsigned kNoIntegralHeight = 0x0100;
// LBS_SORT keeps the goals in alphabetical order, whatever order they are added in. A row's index
// therefore says nothing about the goal's place in the caller's own list, and code must go by the
// row's text or its item data.
constexpr unsigned kGoalList = LBS_NOTIFY | LBS_SORT | kNoIntegralHeight;
// Without LBS_SORT the rows stay in the order they are added, so a list whose order carries
// meaning belongs here and not under kGoalList.
constexpr unsigned kPlainList = LBS_NOTIFY | kNoIntegralHeight;

// The five key lines share IDC_STATIC and so cannot be looked up one by one; the last one
// continues the grey check's sentence and is padded with spaces to line up under it.
// TVS_SHOWSELALWAYS keeps the chosen goal marked in the tree while the focus is on a radio button.
DialogTemplate OrganizeTab() {
    return {IDD_MUFGOAL,
            {},
            {
                {IDC_ORGANIZE_TREE,
                 ControlKind::TreeView,
                 {},
                 TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
                {IDC_ORGANIZE_HAS_MUF, ControlKind::RadioButton, u"Has a MUF"},
                {IDC_ORGANIZE_NO_MUF, ControlKind::RadioButton, u"No MUF"},
                {IDC_STATIC, ControlKind::Static, u"Key - "},
                {IDC_STATIC, ControlKind::Static, u"Green Check: Assessment complete"},
                {IDC_STATIC, ControlKind::Static, u"Red X:               Assessment Incomplete"},
                {IDC_STATIC, ControlKind::Static, u"Grey Check:    No assessment needed   "},
                {IDC_STATIC, ControlKind::Static, u"         members in higher level MUF"},
            }};
}

// Ids are unique only within one dialog: 1014 is the method list here and the multiplicative list
// in InteractionsTab, and 1016 is Reset here but the special list there. Look a control up through
// its own tab, not by number alone.
DialogTemplate WeightsTab() {
    return {IDD_MUFWEIGHTS,
            {},
            {
                {IDC_STATIC, ControlKind::Static, u"Goal:"},
                {IDC_MUF_GOALS, ControlKind::ListBox, {}, kGoalList},
                {IDC_WEIGHTS_METHODS_LABEL, ControlKind::Static, u"Weight Assessment Method:"},
                {IDC_WEIGHTS_METHODS, ControlKind::ListBox, {}, kPlainList},
                {IDC_WEIGHTS_REPRESENTATIVES, ControlKind::CheckBox,
                 u"Allow representatives for sub-goals"},
                {IDC_WEIGHTS_STATUS, ControlKind::Static, u"Status:"},
                {IDC_WEIGHTS_ASSESS, ControlKind::PushButton, u"Assess"},
                {IDC_WEIGHTS_RESET, ControlKind::PushButton, u"Reset"},
            }};
}

// Each kind of MUF has its own radio button and its own unsorted list. The goal list has the same
// id and style as in WeightsTab. The asterisk in the special button's text points to the
// "*Overrides weights" line, so the two texts have to change together.
DialogTemplate InteractionsTab() {
    return {
        IDD_MUFIACT,
        {},
        {
            {IDC_STATIC, ControlKind::Static, u"Goal:"},
            {IDC_MUF_GOALS, ControlKind::ListBox, {}, kGoalList},
            {IDC_INTERACT_STATUS, ControlKind::Static, u"Status:"},
            {IDC_INTERACT_MULTIPLICATIVE_RADIO, ControlKind::RadioButton, u"Multiplicative MUF"},
            {IDC_INTERACT_SPECIAL_RADIO, ControlKind::RadioButton, u"Special MUF Formula*"},
            {IDC_INTERACT_MULTIPLICATIVE, ControlKind::ListBox, {}, kPlainList},
            {IDC_INTERACT_SPECIAL, ControlKind::ListBox, {}, kPlainList},
            {IDC_STATIC, ControlKind::Static, u"*Overrides weights"},
            {IDC_INTERACT_ASSESS, ControlKind::PushButton, u"Assess"},
            {IDC_INTERACT_RESET, ControlKind::PushButton, u"Reset"},
        }};
}

// The pairwise question of the AHP window: which item matters more, and how much.
DialogTemplate AhpPair() {
    // The fixed controls come first and the strengths are appended below. WS_GROUP on the first
    // radio button opens a group that lasts until the next control with that style, so the two
    // "which matters more" buttons exclude each other without touching the strengths. Both item
    // texts are empty here and have ids of their own, through which they can be filled in.
    DialogTemplate t{IDD_AHP_PAIR,
                     u"Define Relative Importance",
                     {
                         {IDC_AHP_ORDER_LABEL, ControlKind::Static, u"Importance Ordering:"},
                         {IDC_AHP_FIRST_MORE, ControlKind::RadioButton, {}, WS_GROUP},
                         {IDC_AHP_FIRST_TEXT, ControlKind::Static, {}},
                         {IDC_AHP_SECOND_MORE, ControlKind::RadioButton, {}},
                         {IDC_AHP_SECOND_TEXT, ControlKind::Static, {}},
                         {IDC_AHP_STRENGTH_LABEL, ControlKind::Static, u"Importance Strength:"},
                     }};
    // A text's position fixes its strength: index 0 is strength 1 with id 1001, and index 6, "7 -
    // Demonstrated", gets id 1007. Reordering the texts would change what a chosen id means.
    const char16_t* const strengths[] = {
        u"1 - Equal ",       u"2", u"3 - Moderate", u"4", u"5 - Essential/Strong", u"6",
        u"7 - Demonstrated", u"8", u"9 - Extreme",
    };
    // The ids run from 1001 to 1009, so 1009 - 1001 + 1 = 9 texts are needed; adding or dropping
    // one without moving the last id stops the build.
    static_assert(std::size(strengths) == IDC_AHP_STRENGTH_LAST - IDC_AHP_STRENGTH_FIRST + 1);
    int id = IDC_AHP_STRENGTH_FIRST;
    for (const char16_t* text : strengths) {
        // Only strength 1 carries WS_GROUP. If the others had it too, each would be a group of its
        // own and several strengths could be checked at once.
        t.controls.push_back(
            {id, ControlKind::RadioButton, text, id == IDC_AHP_STRENGTH_FIRST ? WS_GROUP : 0u});
        ++id;
    }
    // WS_GROUP here closes the strengths' group, and BS_DEFPUSHBUTTON lets Enter press OK.
    t.controls.push_back({IDOK, ControlKind::PushButton, u"&OK", BS_DEFPUSHBUTTON | WS_GROUP});
    t.controls.push_back({IDC_AHP_NEXT, ControlKind::PushButton, u"&Next"});
    t.controls.push_back({IDCANCEL, ControlKind::PushButton, u"&Cancel"});
    t.controls.push_back({IDHELP, ControlKind::PushButton, u"Help"});
    return t;
}

} // namespace assess_dialogs

// Each function builds its template afresh and returns it by value with its dialog id as the first
// member. A new template needs a line here, or the table never receives it from this file.
void AddAssessDialogs(platform::ResourceTable& table) {
    using namespace assess_dialogs;
    table.AddDialog(OrganizeTab());
    table.AddDialog(WeightsTab());
    table.AddDialog(InteractionsTab());
    table.AddDialog(AhpPair());
}

} // namespace app
