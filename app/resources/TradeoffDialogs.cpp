// Dialog templates of the tradeoff method: the pair dialog and the range or direct-entry
// dialog of the assessment window.
#include "app/resources/AppResources.h"

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace tradeoff_dialogs {

using platform::ControlKind;
using platform::DialogTemplate;

// Shared by the three list boxes of TradeoffPairs. LBS_NOTIFY makes a list tell its dialog of
// selection changes and double clicks; without it the dialog would have to ask.
constexpr unsigned kList = LBS_NOTIFY | 0x0100; // notify, keep the laid-out height

// The goal and the preference set have their own ids, apart from the IDC_STATIC captions before
// them, so code can address them and replace the sample texts. The closing button is captioned
// Done but sends IDOK, and there is no Cancel button.
DialogTemplate TradeoffPairs() {
    return {IDD_TRADEOFF_PAIRS,
            u"Assess Tradeoffs",
            {
                {IDC_STATIC, ControlKind::Static, u"Goal:"},
                {IDC_TRADEOFF_GOAL, ControlKind::Static, u"Overall"},
                {IDC_STATIC, ControlKind::Static, u"Preference Set:"},
                {IDC_TRADEOFF_SET, ControlKind::Static, u"Test Preference Set"},
                {IDC_STATIC, ControlKind::Static, u"Members to compare in tradeoff"},
                {IDC_STATIC, ControlKind::Static, u"First Member:"},
                {IDC_TRADEOFF_FIRST, ControlKind::ListBox, {}, kList},
                {IDC_STATIC, ControlKind::Static, u"Vs. Second Member:"},
                {IDC_TRADEOFF_SECOND, ControlKind::ListBox, {}, kList},
                {IDC_TRADEOFF_ASSESS, ControlKind::PushButton, u"Assess"},
                {IDC_STATIC, ControlKind::Static, u"Previous Tradeoffs:"},
                {IDC_TRADEOFF_PREVIOUS, ControlKind::ListBox, {}, kList},
                {IDC_TRADEOFF_REVIEW, ControlKind::PushButton, u"Review"},
                {IDOK, ControlKind::PushButton, u"Done"},
                {ID_HELP, ControlKind::PushButton, u"Help"},
            }};
}

// OK and Cancel have their own ids, not IDOK and IDCANCEL, so the standard handling of those two
// doesn't cover a click on them and the dialog's owner has to answer them itself. The headings and
// member names have ids too, which lets their texts be set at run time; the names start out blank.
// Each member takes three controls in turn: name, low value, high value.
DialogTemplate TradeoffRange() {
    return {IDD_TRADEOFF_RANGE,
            u"Enter a new range for the tradeoff",
            {
                {IDC_RANGE_LOW_HEADING, ControlKind::Static, u"Minimum"},
                {IDC_RANGE_HIGH_HEADING, ControlKind::Static, u"Maximum"},
                {IDC_RANGE_FIRST_MEMBER, ControlKind::Static, {}},
                {IDC_RANGE_FIRST_LOW, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {IDC_RANGE_FIRST_HIGH, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {IDC_RANGE_SECOND_MEMBER, ControlKind::Static, {}},
                {IDC_RANGE_SECOND_LOW, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {IDC_RANGE_SECOND_HIGH, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {IDC_RANGE_OK, ControlKind::PushButton, u"OK"},
                {IDC_RANGE_CANCEL, ControlKind::PushButton, u"Cancel"},
                {ID_HELP, ControlKind::PushButton, u"Help"},
            }};
}

} // namespace tradeoff_dialogs

void AddTradeoffDialogs(platform::ResourceTable& table) {
    using namespace tradeoff_dialogs;
    table.AddDialog(TradeoffPairs());
    table.AddDialog(TradeoffRange());
}

} // namespace app
