// Dialog templates of the option dialogs and of the preference-set dialogs.
#include "app/resources/AppResources.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "model/core/namestyles.h"
#include "platform/core/WinConst.h"

namespace app {

namespace preference_dialogs {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// Gives every label built here the shared id IDC_STATIC (-1), so the dialog code cannot single one
// out by id. A static whose text or state must change at run time needs an id of its own and is
// written out in full instead.
ControlTemplate Label(std::u16string text) {
    return {IDC_STATIC, ControlKind::Static, std::move(text)};
}

// ES_AUTOHSCROLL lets the text scroll sideways while typing; without it a single-line edit stops
// taking characters once the box is full.
ControlTemplate Edit(int id) {
    return {id, ControlKind::Edit, {}, ES_AUTOHSCROLL};
}

// Leaving the style at 0 gives an ordinary push button. Callers pass BS_DEFPUSHBUTTON for the one
// button that Enter presses, so a dialog should have only one of those.
ControlTemplate Button(int id, std::u16string text, unsigned style = 0) {
    return {id, ControlKind::PushButton, std::move(text), style};
}

// The minutes label is a separate control placed just before its edit. In a Windows dialog the
// order of the list is also the tab order, so a label and its edit should move together.
DialogTemplate BackupOptions() {
    return {IDD_BACKUP_OPTIONS,
            u"Automatic Backup Options",
            {
                {IDC_BACKUP_TIMED, ControlKind::CheckBox, u"Enable automatic backups"},
                {IDC_BACKUP_KEEP_COPY, ControlKind::CheckBox, u"Keep a backup copy when saving"},
                Label(u"Minutes between automatic backups"),
                Edit(IDC_BACKUP_MINUTES),
                Button(IDOK, u"OK", BS_DEFPUSHBUTTON),
                Button(IDCANCEL, u"Cancel"),
            }};
}

// Builds the list in two parts: a label and an edit for each of the 12 renameable terms, then 13
// fixed controls, 37 in all.
DialogTemplate NameOptions() {
    std::vector<ControlTemplate> controls;
    const std::pair<int, const char16_t*> terms[] = {
        {IDC_NAMES_MEASURE, u"Measure:"},
        {IDC_NAMES_GOAL, u"Goal:"},
        {IDC_NAMES_ALTERNATIVE, u"Alternative:"},
        {IDC_NAMES_PREFSET, u"Preference Set:"},
        {IDC_NAMES_UTILITY, u"Utility:"},
        {IDC_NAMES_LEVEL, u"Level:"},
        {IDC_NAMES_WEIGHT, u"Weight:"},
        {IDC_NAMES_IMPORTANCE, u"Importance"},
        {IDC_NAMES_PORTFOLIO, u"Portfolio:"},
        {IDC_NAMES_SCENARIO, u"Scenario:"},
        {IDC_NAMES_GROUP, u"Group:"},
        {IDC_NAMES_FRONTIER, u"Efficient Frontier"},
    };
    // Each pair becomes two neighbouring controls, so {IDC_NAMES_GOAL, "Goal:"} yields a "Goal:"
    // label and then the edit with id IDC_NAMES_GOAL. A new term needs only a new row in the table
    // and an id not yet used in this dialog.
    for (auto [id, label] : terms) {
        controls.push_back(Label(label));
        controls.push_back(Edit(id));
    }
    // WS_GROUP on "Name" starts the radio group and WS_GROUP on OK ends it, so "Name", "ID Number"
    // and "Both" exclude one another. Inserting a control between them, or dropping either flag,
    // changes which controls the group covers.
    const ControlTemplate rest[] = {
        {IDC_STATIC, ControlKind::GroupBox, u"Footnotes"},
        {IDC_NAMES_FOOT_SET, ControlKind::CheckBox, u"Active Preference Set"},
        {IDC_NAMES_FOOT_TITLE, ControlKind::CheckBox, u"Analysis Title"},
        Edit(IDC_NAMES_FOOT_TITLE_TEXT),
        {IDC_NAMES_FOOT_OTHER, ControlKind::CheckBox, u"Other"},
        Edit(IDC_NAMES_FOOT_OTHER_TEXT),
        {IDC_STATIC, ControlKind::GroupBox, u"Refer to Objects By:"},
        {IDC_NAMES_BY_NAME, ControlKind::RadioButton, u"Name", WS_GROUP},
        {IDC_NAMES_BY_ID, ControlKind::RadioButton, u"ID Number"},
        {IDC_NAMES_BY_ID_AND_NAME, ControlKind::RadioButton, u"Both"},
        Button(IDOK, u"OK", BS_DEFPUSHBUTTON | WS_GROUP),
        Button(IDCANCEL, u"Cancel"),
        Button(ID_HELP, u"Help"),
    };
    // The array is const, so its entries are copied onto the end of the vector; the finished
    // vector itself is then moved into the template.
    controls.insert(controls.end(), std::begin(rest), std::end(rest));
    return {IDD_NAME_OPTIONS, u"Select Alternate Names For --", std::move(controls)};
}

DialogTemplate UtilityOptions() {
    return {IDD_UTILITY_OPTIONS,
            u"Utility Display Options",
            {
                Label(u"Decimal Places to Show:"),
                Edit(IDC_UTILITY_DISPLAY_DECIMALS),
                Label(u"Best Utility:"),
                Edit(IDC_UTILITY_DISPLAY_BEST),
                Label(u"Worst Utility:"),
                Edit(IDC_UTILITY_DISPLAY_WORST),
                Button(IDOK, u"OK", BS_DEFPUSHBUTTON),
                Button(IDCANCEL, u"Cancel"),
            }};
}

// The two sample statics carry neither text nor style. Their own ids let the dialog find them and
// show the colours there.
DialogTemplate ViewColors() {
    return {IDD_VIEW_COLORS,
            u"Color Preferences",
            {
                {IDC_VIEW_COLORS_ITEMS, ControlKind::ListBox, {}, LBS_NOTIFY},
                {IDC_VIEW_COLORS_BACKGROUND_SAMPLE, ControlKind::Static},
                {IDC_VIEW_COLORS_ITEM_SAMPLE, ControlKind::Static},
                Button(IDC_VIEW_COLORS_PICKER, u"Edit"),
                Button(IDC_VIEW_COLORS_MAKE_DEFAULT, u"Make Default"),
                Button(IDC_VIEW_COLORS_PREVIEW, u"Preview"),
                Button(IDOK, u"OK", BS_DEFPUSHBUTTON),
                Button(IDCANCEL, u"Cancel"),
                Button(ID_HELP, u"Help"),
            }};
}

// IDOK is captioned "Select" and IDCANCEL "Close", so Enter selects and Escape closes. The set
// list has LBS_SORT, so a row's index need not match the order in which the sets were added; the
// member list has no such style and keeps the order of insertion.
DialogTemplate SelectPrefSets() {
    return {IDD_SELECT_PREFSETS,
            u"Select/Change Preference Sets",
            {
                Button(IDOK, u"&Select", BS_DEFPUSHBUTTON),
                Label(u"Preference Set:"),
                {IDC_PREFSETS_LIST, ControlKind::ListBox, {}, LBS_SORT | LBS_NOTIFY},
                Button(IDCANCEL, u"&Close"),
                Button(IDC_PREFSETS_ADD, u"&Add"),
                Button(IDC_PREFSETS_DELETE, u"&Delete"),
                Label(u"Active Group Member:"),
                {IDC_PREFSETS_MEMBERS, ControlKind::ListBox, {}, LBS_NOTIFY},
                Button(ID_PROPERTIES, u"&Properties"),
                Button(ID_HELP, u"&Help"),
                Button(IDC_PREFSETS_COPY_WEIGHTS, u"Copy &Weights"),
                Button(IDC_PREFSETS_COPY_SUFS, u"&Copy SUFs"),
            }};
}

// The first list allows several selected rows, so its selection has to be read as a set of rows
// and not as one current row. It is unsorted, while the "Member for:" list sorts its strings.
DialogTemplate PrefSetMatrix() {
    return {
        IDD_PREFSET_MATRIX,
        u"Preference Set Matrix",
        {
            Button(IDOK, u"&Select", BS_DEFPUSHBUTTON),
            Label(u"Preference Sets:"),
            {IDC_PREFSET_MATRIX_ENTRIES, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_MULTIPLESEL},
            Label(u"Member for:"),
            {IDC_PREFSET_MATRIX_MEMBERS, ControlKind::ListBox, {}, LBS_SORT | LBS_NOTIFY},
            Button(IDCANCEL, u"&Cancel"),
            Button(ID_HELP, u"&Help"),
        }};
}

// The pages of "Preference Set Properties".
DialogTemplate PrefNamePage() {
    // The page has no OK or Cancel because the property sheet around it supplies them.
    // ES_WANTRETURN makes Enter start a new line in the comments instead of pressing the sheet's
    // default button.
    return {IDD_PREF_NAME,
            u"Name",
            {
                {IDC_PREFSET_NAME_LABEL, ControlKind::Static, u"Name:"},
                Edit(IDC_PREFSET_NAME),
                {IDC_PREFSET_ID_LABEL, ControlKind::Static, u"ID Number:"},
                Edit(IDC_PREFSET_ID),
                {IDC_PREFSET_COMMENTS_LABEL, ControlKind::Static, u"Comments:"},
                {IDC_PREFSET_COMMENTS,
                 ControlKind::Edit,
                 {},
                 ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL},
            }};
}

// The heading and the status value start empty and have ids so that they can be filled at run
// time. IDC_PREFSET_HEADING also appears on the Structure and Group pages; this works because each
// page is a dialog of its own and ids are looked up within it.
DialogTemplate PrefStatPage() {
    return {IDD_PREF_STATUS,
            u"Status",
            {
                {IDC_PREFSET_HEADING, ControlKind::Static, {}},
                {IDC_PREFSET_STATUS_LABEL, ControlKind::Static, u"Status:"},
                {IDC_PREFSET_STATUS, ControlKind::Static, {}},
                {IDC_PREFSET_RESET_LABEL, ControlKind::Static, u"Reset:"},
                {IDC_PREFSET_RESET_FRAME, ControlKind::GroupBox, {}},
                {IDC_PREFSET_RESET_SUFS, ControlKind::CheckBox, u"All SUFs"},
                {IDC_PREFSET_RESET_MUFS, ControlKind::CheckBox, u"All MUFs"},
                {IDC_PREFSET_RESET_MULTIPLIERS, ControlKind::CheckBox, u"All Category Multipliers"},
            }};
}

// CBS_DROPDOWNLIST restricts both combo boxes to the entries in their lists, with no free typing.
// The template supplies no entries, so the lists are empty until the dialog fills them. The goals
// list is sorted and takes several selections, so its row numbers are not goal positions.
DialogTemplate PrefStructPage() {
    return {IDD_PREF_STRUCTURE,
            u"Structure",
            {
                {IDC_PREFSET_HEADING, ControlKind::Static, {}},
                {IDC_PREFSET_MUF_GOALS_LABEL, ControlKind::Static, u"Goals With a MUF:"},
                {IDC_PREFSET_MUF_GOALS,
                 ControlKind::ListBox,
                 {},
                 LBS_MULTIPLESEL | LBS_SORT | LBS_NOTIFY},
                {IDC_PREFSET_METHODS_LABEL, ControlKind::Static, u"Default Assessment Methods"},
                {IDC_PREFSET_METHODS_FRAME, ControlKind::GroupBox, {}},
                {IDC_PREFSET_COMMON_UNITS_LABEL, ControlKind::Static, u"Common Units:"},
                {IDC_PREFSET_COMMON_UNITS, ControlKind::ComboBox, {}, CBS_DROPDOWNLIST},
                {IDC_PREFSET_WEIGHTS_LABEL, ControlKind::Static, u"Weights:"},
                {IDC_PREFSET_WEIGHTS, ControlKind::ComboBox, {}, CBS_DROPDOWNLIST},
            }};
}

// "Anonymous Group" and "Named Group" are check boxes, so the template does not make ticking one
// clear the other; any such link belongs to the dialog code.
DialogTemplate PrefGroupPage() {
    return {IDD_PREF_GROUP,
            u"Group",
            {
                {IDC_PREFSET_HEADING, ControlKind::Static, {}},
                {IDC_PREFSET_GROUP_LABEL, ControlKind::Static, u"Groups:"},
                {IDC_PREFSET_GROUP_FRAME, ControlKind::GroupBox, {}},
                {IDC_PREFSET_ANONYMOUS, ControlKind::CheckBox, u"Anonymous Group"},
                {IDC_PREFSET_NAMED, ControlKind::CheckBox, u"Named Group"},
                Button(IDC_PREFSET_DEFINE_GROUP, u"Define Group"),
            }};
}

} // namespace preference_dialogs

// Puts the ten templates into the resource table, where a dialog is identified by the IDD_ id its
// builder gives it. A new builder has no effect until it is added to this list. The using
// directive stays inside the function because the other dialog files have helpers with the same
// names in their own namespaces.
void AddPreferenceDialogs(platform::ResourceTable& table) {
    using namespace preference_dialogs;
    // All ten templates are built before the first one is added. The elements of a braced list are
    // const, so they are taken by const reference.
    for (const DialogTemplate& dialog :
         {BackupOptions(), NameOptions(), UtilityOptions(), ViewColors(), SelectPrefSets(),
          PrefSetMatrix(), PrefNamePage(), PrefStatPage(), PrefStructPage(), PrefGroupPage()})
        table.AddDialog(dialog);
}

} // namespace app
