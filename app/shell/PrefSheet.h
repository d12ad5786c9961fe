// PrefSheet: the property sheet "Preference Set Properties" of one preference set: its name,
// ID and comments; its assessment status with resets; the goals with a MUF of their own and
// the default assessment methods; and whether it is a group set, named or anonymous. The group
// conversions act at once; everything else is applied on OK by ApplyChanges.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/shell/QZPropSheet.h"

class PrefSheet;
class tradeset;

class PrefPage : public QZPropPage {
public:
    using QZPropPage::QZPropPage;
    PrefSheet& Sheet() const;
    // Shows the set's long name, with the name as typed on the Name page, in the page's
    // heading.
    void ShowSetName();
    // Shown again, the heading catches up with the name typed meanwhile.
    bool OnSetActive() override;
};

class PrefNamePage : public PrefPage {
public:
    PrefNamePage();
    bool OnInitDialog() override;
    // The page has no heading: its name box has the heading's id.
    bool OnSetActive() override { return QZPropPage::OnSetActive(); }
    // The headings of the other pages follow the name as it is typed.
    void OnChangeName();

protected:
    const CommandMap& GetCommandMap() const override;
};

class PrefStatPage : public PrefPage {
public:
    PrefStatPage();
    bool OnInitDialog() override;
    // "Defaults Used", "Partial Assessment" or "Assessments Complete", from the set's MUFs.
    static std::u16string StatusText(tradeset* set);
};

class PrefStructPage : public PrefPage {
public:
    PrefStructPage();
    bool OnInitDialog() override;
};

class PrefGroupPage : public PrefPage {
public:
    PrefGroupPage();
    bool OnInitDialog() override;
    void OnAnonymousGroup();
    void OnNamedGroup();
    void OnDefineGroup();

protected:
    const CommandMap& GetCommandMap() const override;

private:
    // The boxes show the set's group kind.
    void ShowGroupKind();
    void EnableDefineGroup(bool enable);
    void TakeTypedName();
    // The number the user gives in "Number in Group", or nothing when cancelled.
    std::optional<int> AskNumberInGroup(const std::u16string& initial);
    void ResizeAnonymousGroup();
};

class PrefSheet : public QZPropSheet {
public:
    // The Weights list's entries, by the set's default MUF kind.
    static const char16_t* const kWeightMethods[6];
    // The Common Units list's entries, by the set's default SUF kind.
    static const char16_t* const kCommonUnitsMethods[5];

    PrefSheet(std::u16string_view title, tradeset* set, bool editable, CWnd* parent, int firstPage);

    void OnSheetOK() override { ApplyChanges(); }
    // Applies the pages whose windows exist, once however many pages ask.
    void ApplyChanges();
    // The resets asked for on the Status page; true when at least one was carried out.
    bool ResetAssessments();

    // The set's long name with the name as the Name page holds it now, typed but not applied.
    std::u16string TypedLongName() const;
    // The pages made so far show that name in their headings.
    void ShowTypedName();

    // The set made from the shown one takes its place everywhere; the shown one is freed.
    void TakeConverted(tradeset* converted);
    // A plain preference set with the shown one's contents, put in its place.
    void MakePlain();
    // The group page changed the set's group at once (kind, respondents, names): windows and
    // the status bar show it, and the analysis counts as changed even if the sheet is cancelled.
    void AnnounceGroupChange();

    tradeset* set;
    bool editable;
    bool applied = false;
    PrefNamePage namePage;
    PrefStatPage statPage;
    PrefStructPage structPage;
    PrefGroupPage groupPage;

private:
    void ApplyNames();
    bool ApplyMufFlags(const std::vector<int>& flags);
    bool ApplyDefaultMufKind(int kind);
    bool ApplyDefaultSufKind(int kind);
    std::vector<int> ChosenMufFlags();
    void Announce(int hint);
    // The new set takes the shown one's place in the scenarios and the analysis, is made
    // current, and is shown from now on.
    void Replace(tradeset* converted);
};

// The text the questions of the sheet show: the format with the set's displayed name.
std::u16string SetQuestion(const char16_t* format, tradeset* set);
// The whole number a text begins with (blanks and a sign allowed), 0 when it begins with none.
int LeadingNumber(std::u16string_view text);
// Registers the sheet for the preference sets' class ids.
void RegisterPrefSheet();
