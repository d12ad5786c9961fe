// Dialog templates of preference assessment: the weights pane's three tabs.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace assess_dialogs {

using platform::ControlKind;
using platform::DialogTemplate;

// The list boxes keep the height the layout gives them.
constexpr unsigned kNoIntegralHeight = 0x0100;
constexpr unsigned kGoalList = LBS_NOTIFY | LBS_SORT | kNoIntegralHeight;
constexpr unsigned kPlainList = LBS_NOTIFY | kNoIntegralHeight;

DialogTemplate OrganizeTab() {
    return {IDD_MUFGOAL,
            {},
            {
                {1003, ControlKind::TreeView, {},
                 TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
                {1004, ControlKind::RadioButton, u"Has a MUF"},
                {1005, ControlKind::RadioButton, u"No MUF"},
                {IDC_STATIC, ControlKind::Static, u"Key - "},
                {IDC_STATIC, ControlKind::Static, u"Green Check: Assessment complete"},
                {IDC_STATIC, ControlKind::Static, u"Red X:               Assessment Incomplete"},
                {IDC_STATIC, ControlKind::Static, u"Grey Check:    No assessment needed   "},
                {IDC_STATIC, ControlKind::Static, u"         members in higher level MUF"},
            }};
}

DialogTemplate WeightsTab() {
    return {IDD_MUFWEIGHTS,
            {},
            {
                {IDC_STATIC, ControlKind::Static, u"Goal:"},
                {1009, ControlKind::ListBox, {}, kGoalList},
                {1019, ControlKind::Static, u"Weight Assessment Method:"},
                {1014, ControlKind::ListBox, {}, kPlainList},
                {1018, ControlKind::CheckBox, u"Allow representatives for sub-goals"},
                {1025, ControlKind::Static, u"Status:"},
                {1008, ControlKind::PushButton, u"Assess"},
                {1016, ControlKind::PushButton, u"Reset"},
            }};
}

DialogTemplate InteractionsTab() {
    return {IDD_MUFIACT,
            {},
            {
                {IDC_STATIC, ControlKind::Static, u"Goal:"},
                {1009, ControlKind::ListBox, {}, kGoalList},
                {1013, ControlKind::Static, u"Status:"},
                {1078, ControlKind::RadioButton, u"Multiplicative MUF"},
                {1079, ControlKind::RadioButton, u"Special MUF Formula*"},
                {1014, ControlKind::ListBox, {}, kPlainList},
                {1016, ControlKind::ListBox, {}, kPlainList},
                {IDC_STATIC, ControlKind::Static, u"*Overrides weights"},
                {1015, ControlKind::PushButton, u"Assess"},
                {1017, ControlKind::PushButton, u"Reset"},
            }};
}

// The pairwise question of the AHP window: which item matters more, and how much.
DialogTemplate AhpPair() {
    return {IDD_AHP_PAIR,
            u"Define Relative Importance",
            {
                {110, ControlKind::Static, u"Importance Ordering:"},
                {101, ControlKind::RadioButton, {}, WS_GROUP},
                {103, ControlKind::Static, {}},
                {102, ControlKind::RadioButton, {}},
                {104, ControlKind::Static, {}},
                {106, ControlKind::Static, u"Importance Strength:"},
                {1001, ControlKind::RadioButton, u"1 - Equal ", WS_GROUP},
                {1002, ControlKind::RadioButton, u"2"},
                {1003, ControlKind::RadioButton, u"3 - Moderate"},
                {1004, ControlKind::RadioButton, u"4"},
                {1005, ControlKind::RadioButton, u"5 - Essential/Strong"},
                {1006, ControlKind::RadioButton, u"6"},
                {1007, ControlKind::RadioButton, u"7 - Demonstrated"},
                {1008, ControlKind::RadioButton, u"8"},
                {1009, ControlKind::RadioButton, u"9 - Extreme"},
                {IDOK, ControlKind::PushButton, u"&OK", BS_DEFPUSHBUTTON | WS_GROUP},
                {105, ControlKind::PushButton, u"&Next"},
                {IDCANCEL, ControlKind::PushButton, u"&Cancel"},
                {IDHELP, ControlKind::PushButton, u"Help"},
            }};
}

} // namespace assess_dialogs

void AddAssessDialogs(platform::ResourceTable& table) {
    using namespace assess_dialogs;
    table.AddDialog(OrganizeTab());
    table.AddDialog(WeightsTab());
    table.AddDialog(InteractionsTab());
    table.AddDialog(AhpPair());
}

} // namespace app
