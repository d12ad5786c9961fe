// Dialog templates of the shell: the About box and the backgrounds of the facilitator and
// "Assess SUFs" panes. Templates fix controls, ids, kinds, texts and styles; the platform lays
// them out.
#include "app/resources/AppResources.h"

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace dialogs {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// List boxes that may end half way through a line.
constexpr unsigned LBS_NOINTEGRALHEIGHT = 0x0100;

// The version is literal text in this template and is not derived from a constant, so a new
// version number has to be typed here.
DialogTemplate AboutBox() {
    return {IDD_ABOUTBOX,
            u"About Corvane",
            {
                {IDC_STATIC, ControlKind::Static, u"Corvane Version 8.0"},
                {IDC_STATIC, ControlKind::Static, u"Multi-attribute decision analysis"},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
            }};
}

// The one label uses IDC_STATIC, so the template gives code no control with an id of its own to
// address.
DialogTemplate FacilitatorPane() {
    return {IDD_FACILITATOR,
            {},
            {
                {IDC_STATIC, ControlKind::Static, u"Corvane Facilitator"},
            }};
}

// The preference set line and "Not Started" are initial texts; unlike the plain labels beside
// them, both controls have their own ids, so they can be updated while the pane is open. The
// measures are sorted, but the methods keep the order in which they are added, so a method's row
// index can be relied on and a measure's cannot.
DialogTemplate SufPane() {
    return {IDD_SUFASSESS,
            {},
            {
                {IDC_SUF_PREFSET, ControlKind::Static, u"Pref. Set:  Preference set name here"},
                {IDC_STATIC, ControlKind::Static, u"Measure:"},
                {IDC_SUF_MEASURES,
                 ControlKind::ListBox,
                 {},
                 LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT},
                {IDC_STATIC, ControlKind::Static, u"Assessment Method:"},
                {IDC_SUF_METHODS, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT},
                {IDC_STATIC, ControlKind::Static, u"Assessment Status:"},
                {IDC_SUF_STATUS, ControlKind::Static, u"Not Started"},
                {IDC_SUF_ASSESS, ControlKind::PushButton, u"Assess"},
                {IDC_SUF_RESET, ControlKind::PushButton, u"Reset"},
                {IDHELP, ControlKind::PushButton, u"Help"},
            }};
}

// ---- selection and input dialogs ----

DialogTemplate PickList(int id, std::u16string_view caption, unsigned listStyle) {
    // Sorting and notification are fixed for each pick list, and listStyle only adds to them: 0
    // leaves a single selection, LBS_MULTIPLESEL lets several rows be marked. The caption is
    // copied into a string of the template's own, so the caller's characters need not outlive the
    // call. "Select" is IDOK, so accepting and cancelling use the standard ids.
    return {id,
            std::u16string(caption),
            {
                {IDOK, ControlKind::PushButton, u"&Select", BS_DEFPUSHBUTTON},
                {IDC_PICK_LIST, ControlKind::ListBox, {}, LBS_SORT | LBS_NOTIFY | listStyle},
                {IDCANCEL, ControlKind::PushButton, u"&Cancel"},
            }};
}

// Two single-selection lists give one pick each, so it stays clear which measure came from which
// list; one LBS_MULTIPLESEL list would lose that. The first list has the same id as the list in
// PickList.
DialogTemplate GetTwo() {
    return {IDD_GET2,
            u"Select Two Measures",
            {
                {IDOK, ControlKind::PushButton, u"&Select", BS_DEFPUSHBUTTON},
                {IDC_PICK_LIST, ControlKind::ListBox, {}, LBS_SORT | LBS_NOTIFY},
                {IDC_PICK_LIST2, ControlKind::ListBox, {}, LBS_SORT | LBS_NOTIFY},
                {IDCANCEL, ControlKind::PushButton, u"&Cancel"},
            }};
}

// Caption and prompt are empty, so whoever opens the dialog has to supply both. ES_AUTOHSCROLL
// lets the text scroll sideways; without it, typing would stop at the box's right edge.
DialogTemplate Input() {
    return {IDD_INPUT,
            {},
            {
                {IDC_INPUT_PROMPT, ControlKind::Static, {}},
                {IDC_INPUT_EDIT, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {IDOK, ControlKind::PushButton, u"&OK", BS_DEFPUSHBUTTON},
                {IDCANCEL, ControlKind::PushButton, u"&Cancel"},
            }};
}

void AddSelectionDialogs(platform::ResourceTable& table) {
    // The dots are part of the caption. The array lives only during this call, which is enough
    // because PickList copies it.
    constexpr char16_t kPleaseSelect[] = u"..........Please Select a Measure..........";
    table.AddDialog(GetTwo());
    // These two dialogs differ only in id and selection mode: the first returns any number of
    // measures, the second one at most.
    table.AddDialog(PickList(IDD_GETMANY, kPleaseSelect, LBS_MULTIPLESEL));
    table.AddDialog(PickList(IDD_GETNAME, kPleaseSelect, 0));
    table.AddDialog(Input());
}

} // namespace dialogs

// The selection dialogs go in through AddSelectionDialogs, so a new template of that sort is added
// there and the others here.
void AddDialogs(platform::ResourceTable& table) {
    using namespace dialogs;
    table.AddDialog(AboutBox());
    table.AddDialog(FacilitatorPane());
    table.AddDialog(SufPane());
    AddSelectionDialogs(table);
}

} // namespace app
