// Dialog templates of the option dialogs and of the preference-set dialogs.
#include "app/resources/AppResources.h"
#include "app/resources/ResourceIds.h"
#include "model/core/namestyles.h"
#include "platform/core/WinConst.h"

namespace app {

namespace preference_dialogs {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

ControlTemplate Label(std::u16string text) {
    return {IDC_STATIC, ControlKind::Static, std::move(text)};
}

ControlTemplate Edit(int id) {
    return {id, ControlKind::Edit, {}, ES_AUTOHSCROLL};
}

ControlTemplate Button(int id, std::u16string text, unsigned style = 0) {
    return {id, ControlKind::PushButton, std::move(text), style};
}

DialogTemplate BackupOptions() {
    return {IDD_BACKUP_OPTIONS,
            u"Automatic Backup Options",
            {
                {1016, ControlKind::CheckBox, u"Enable automatic backups"},
                {1017, ControlKind::CheckBox, u"Keep a backup copy when saving"},
                Label(u"Minutes between automatic backups"),
                Edit(1015),
                Button(IDOK, u"OK", BS_DEFPUSHBUTTON),
                Button(IDCANCEL, u"Cancel"),
            }};
}

DialogTemplate NameOptions() {
    std::vector<ControlTemplate> controls;
    const std::pair<int, const char16_t*> terms[] = {
        {101, u"Measure:"},        {102, u"Goal:"},      {103, u"Alternative:"},
        {104, u"Preference Set:"}, {105, u"Utility:"},   {106, u"Level:"},
        {107, u"Weight:"},         {115, u"Importance"}, {108, u"Portfolio:"},
        {109, u"Scenario:"},       {110, u"Group:"},     {116, u"Efficient Frontier"},
    };
    for (auto [id, label] : terms) {
        controls.push_back(Label(label));
        controls.push_back(Edit(id));
    }
    const ControlTemplate rest[] = {
        {IDC_STATIC, ControlKind::GroupBox, u"Footnotes"},
        {1072, ControlKind::CheckBox, u"Active Preference Set"},
        {1073, ControlKind::CheckBox, u"Analysis Title"},
        Edit(1015),
        {1074, ControlKind::CheckBox, u"Other"},
        Edit(1075),
        {IDC_STATIC, ControlKind::GroupBox, u"Refer to Objects By:"},
        {IDC_NAMES_BY_NAME, ControlKind::RadioButton, u"Name", WS_GROUP},
        {IDC_NAMES_BY_ID, ControlKind::RadioButton, u"ID Number"},
        {IDC_NAMES_BY_ID_AND_NAME, ControlKind::RadioButton, u"Both"},
        Button(IDOK, u"OK", BS_DEFPUSHBUTTON | WS_GROUP),
        Button(IDCANCEL, u"Cancel"),
        Button(ID_HELP, u"Help"),
    };
    controls.insert(controls.end(), std::begin(rest), std::end(rest));
    return {IDD_NAME_OPTIONS, u"Select Alternate Names For --", std::move(controls)};
}

DialogTemplate UtilityOptions() {
    return {IDD_UTILITY_OPTIONS,
            u"Utility Display Options",
            {
                Label(u"Decimal Places to Show:"),
                Edit(113),
                Label(u"Best Utility:"),
                Edit(112),
                Label(u"Worst Utility:"),
                Edit(111),
                Button(IDOK, u"OK", BS_DEFPUSHBUTTON),
                Button(IDCANCEL, u"Cancel"),
            }};
}

DialogTemplate ViewColors() {
    return {IDD_VIEW_COLORS,
            u"Color Preferences",
            {
                {1007, ControlKind::ListBox, {}, LBS_NOTIFY},
                {1008, ControlKind::Static},
                {1009, ControlKind::Static},
                Button(354, u"Edit"),
                Button(3, u"Make Default"),
                Button(1010, u"Preview"),
                Button(IDOK, u"OK", BS_DEFPUSHBUTTON),
                Button(IDCANCEL, u"Cancel"),
                Button(ID_HELP, u"Help"),
            }};
}

DialogTemplate SelectPrefSets() {
    return {IDD_SELECT_PREFSETS,
            u"Select/Change Preference Sets",
            {
                Button(IDOK, u"&Select", BS_DEFPUSHBUTTON),
                Label(u"Preference Set:"),
                {1011, ControlKind::ListBox, {}, LBS_SORT | LBS_NOTIFY},
                Button(IDCANCEL, u"&Close"),
                Button(3105, u"&Add"),
                Button(105, u"&Delete"),
                Label(u"Active Group Member:"),
                {1012, ControlKind::ListBox, {}, LBS_NOTIFY},
                Button(32851, u"&Properties"),
                Button(ID_HELP, u"&Help"),
                Button(106, u"Copy &Weights"),
                Button(107, u"&Copy SUFs"),
            }};
}

DialogTemplate PrefSetMatrix() {
    return {IDD_PREFSET_MATRIX,
            u"Preference Set Matrix",
            {
                Button(IDOK, u"&Select", BS_DEFPUSHBUTTON),
                Label(u"Preference Sets:"),
                {1011, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_MULTIPLESEL},
                Label(u"Member for:"),
                {1012, ControlKind::ListBox, {}, LBS_SORT | LBS_NOTIFY},
                Button(IDCANCEL, u"&Cancel"),
                Button(ID_HELP, u"&Help"),
            }};
}

// The pages of "Preference Set Properties".
DialogTemplate PrefNamePage() {
    return {IDD_PREF_NAME,
            u"Name",
            {
                {1029, ControlKind::Static, u"Name:"},
                Edit(1001),
                {1040, ControlKind::Static, u"ID Number:"},
                Edit(1010),
                {1031, ControlKind::Static, u"Comments:"},
                {1007, ControlKind::Edit, {}, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL},
            }};
}

DialogTemplate PrefStatPage() {
    return {IDD_PREF_STATUS,
            u"Status",
            {
                {1001, ControlKind::Static, {}},
                {1034, ControlKind::Static, u"Status:"},
                {1015, ControlKind::Static, {}},
                {1033, ControlKind::Static, u"Reset:"},
                {1032, ControlKind::GroupBox, {}},
                {1009, ControlKind::CheckBox, u"All SUFs"},
                {1013, ControlKind::CheckBox, u"All MUFs"},
                {1014, ControlKind::CheckBox, u"All Category Multipliers"},
            }};
}

DialogTemplate PrefStructPage() {
    return {IDD_PREF_STRUCTURE,
            u"Structure",
            {
                {1001, ControlKind::Static, {}},
                {1030, ControlKind::Static, u"Goals With a MUF:"},
                {1012, ControlKind::ListBox, {}, LBS_MULTIPLESEL | LBS_SORT | LBS_NOTIFY},
                {1041, ControlKind::Static, u"Default Assessment Methods"},
                {1042, ControlKind::GroupBox, {}},
                {1035, ControlKind::Static, u"Common Units:"},
                {1011, ControlKind::ComboBox, {}, CBS_DROPDOWNLIST},
                {1036, ControlKind::Static, u"Weights:"},
                {1016, ControlKind::ComboBox, {}, CBS_DROPDOWNLIST},
            }};
}

DialogTemplate PrefGroupPage() {
    return {IDD_PREF_GROUP,
            u"Group",
            {
                {1001, ControlKind::Static, {}},
                {1038, ControlKind::Static, u"Groups:"},
                {1037, ControlKind::GroupBox, {}},
                {1020, ControlKind::CheckBox, u"Anonymous Group"},
                {1002, ControlKind::CheckBox, u"Named Group"},
                Button(1019, u"Define Group"),
            }};
}

} // namespace preference_dialogs

void AddPreferenceDialogs(platform::ResourceTable& table) {
    using namespace preference_dialogs;
    for (const DialogTemplate& dialog :
         {BackupOptions(), NameOptions(), UtilityOptions(), ViewColors(), SelectPrefSets(),
          PrefSetMatrix(), PrefNamePage(), PrefStatPage(), PrefStructPage(), PrefGroupPage()})
        table.AddDialog(dialog);
}

} // namespace app
