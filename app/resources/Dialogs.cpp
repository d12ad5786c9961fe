// Dialog templates of the shell: the About box and the backgrounds of the facilitator and
// "Assess SUFs" panes. Templates fix controls, ids, kinds, texts and styles; the platform lays
// them out.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// List boxes that may end half way through a line.
constexpr unsigned LBS_NOINTEGRALHEIGHT = 0x0100;

DialogTemplate AboutBox() {
    return {IDD_ABOUTBOX,
            u"About Corvane",
            {
                {IDC_STATIC, ControlKind::Static, u"Corvane Version 8.0"},
                {IDC_STATIC, ControlKind::Static, u"Multi-attribute decision analysis"},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
            }};
}

DialogTemplate FacilitatorPane() {
    return {IDD_FACILITATOR,
            {},
            {
                {IDC_STATIC, ControlKind::Static, u"Corvane Facilitator"},
            }};
}

DialogTemplate SufPane() {
    return {IDD_SUFASSESS,
            {},
            {
                {1017, ControlKind::Static, u"Pref. Set:  Preference set name here"},
                {IDC_STATIC, ControlKind::Static, u"Measure:"},
                {1009, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT},
                {IDC_STATIC, ControlKind::Static, u"Assessment Method:"},
                {1011, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT},
                {IDC_STATIC, ControlKind::Static, u"Assessment Status:"},
                {1012, ControlKind::Static, u"Not Started"},
                {1008, ControlKind::PushButton, u"Assess"},
                {1016, ControlKind::PushButton, u"Reset"},
                {IDHELP, ControlKind::PushButton, u"Help"},
            }};
}

} // namespace

void AddDialogs(platform::ResourceTable& table) {
    table.AddDialog(AboutBox());
    table.AddDialog(FacilitatorPane());
    table.AddDialog(SufPane());
}

} // namespace app
