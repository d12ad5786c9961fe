// Dialog templates of the tradeoff method: the pair dialog and the range or direct-entry
// dialog of the assessment window.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace tradeoff_dialogs {

using platform::ControlKind;
using platform::DialogTemplate;

constexpr unsigned kList = LBS_NOTIFY | 0x0100; // notify, keep the laid-out height

DialogTemplate TradeoffPairs() {
    return {IDD_TRADEOFF_PAIRS,
            u"Assess Tradeoffs",
            {
                {IDC_STATIC, ControlKind::Static, u"Goal:"},
                {1004, ControlKind::Static, u"Overall"},
                {IDC_STATIC, ControlKind::Static, u"Preference Set:"},
                {1005, ControlKind::Static, u"Test Preference Set"},
                {IDC_STATIC, ControlKind::Static, u"Members to compare in tradeoff"},
                {IDC_STATIC, ControlKind::Static, u"First Member:"},
                {1001, ControlKind::ListBox, {}, kList},
                {IDC_STATIC, ControlKind::Static, u"Vs. Second Member:"},
                {1002, ControlKind::ListBox, {}, kList},
                {109, ControlKind::PushButton, u"Assess"},
                {IDC_STATIC, ControlKind::Static, u"Previous Tradeoffs:"},
                {1003, ControlKind::ListBox, {}, kList},
                {110, ControlKind::PushButton, u"Review"},
                {1, ControlKind::PushButton, u"Done"},
                {57670, ControlKind::PushButton, u"Help"},
            }};
}

DialogTemplate TradeoffRange() {
    return {IDD_TRADEOFF_RANGE,
            u"Enter a new range for the tradeoff",
            {
                {4003, ControlKind::Static, u"Minimum"},
                {4004, ControlKind::Static, u"Maximum"},
                {4001, ControlKind::Static, {}},
                {5001, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {5002, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {4002, ControlKind::Static, {}},
                {5003, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {5004, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {108, ControlKind::PushButton, u"OK"},
                {109, ControlKind::PushButton, u"Cancel"},
                {57670, ControlKind::PushButton, u"Help"},
            }};
}

} // namespace tradeoff_dialogs

void AddTradeoffDialogs(platform::ResourceTable& table) {
    using namespace tradeoff_dialogs;
    table.AddDialog(TradeoffPairs());
    table.AddDialog(TradeoffRange());
}

} // namespace app
