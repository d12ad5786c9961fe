// PrefSetMatrix: the preference-set results matrix: every alternative's utility on one member of
// the hierarchy under each chosen preference set (or, for a group set, under each chosen group
// member), with the mean and the standard deviation across them.
#pragma once

#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/views/MavCUGSpread.h"

class member;
class tradeset;

class PrefSetMatrix : public MavCUGSpread {
public:
    static constexpr int kTemplateId = IDR_PREFERENCE_SET_SUMMARY;
    static constexpr int kOptionsDialogId = IDD_PREFSET_MATRIX;
    // The key-cell kind code of a column that stands for a group member.
    static constexpr int kKeyGroupMember = -6;

    PrefSetMatrix();

    // The options dialog the opening command ran (PrefSetMatrixDlg).
    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    std::u16string MakeTitle() override;
    // A group summary shows its group's members: the group set tells it apart from another
    // group's summary. A preference-set summary shows several sets, and names none.
    std::u16string ShownSetName() override;
    void FillGrid() override;
    // The window closes when its member, or the last of its sets, is deleted; a deleted set's
    // column goes.
    void ListShownObjects(ShownObjects& shown) override;
    void OnObjectDeleted(namedclass* object) override;

    // The text a standard deviation cell shows: stretched by the scale's width (a utility or
    // mean cell shows UtilityText).
    static std::u16string DeviationText(double deviation, analysis* a);

    member* memberShown = nullptr;
    // The chosen columns as the dialog gives them: the sets' positions, or the group members
    // in member mode. Positions move when sets are deleted, so in set mode the sets themselves
    // are kept, and the positions are taken from them before each fill.
    std::vector<int> entries;
    std::vector<tradeset*> sets;
    bool memberMode = false;
    // One row per alternative (by its number), one value per entry.
    std::vector<std::vector<double>> values;
    bool firstCreation = true;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnUpdateMatrix();
    void OnNoText() {}
    void OnUpdateNoText(CCmdUI* ui);

private:
    // Takes the dialog's entries (and in set mode the sets at those positions).
    void TakeEntries(const std::vector<int>& chosen);
    void ComputeValues(analysis* a);
    // Headings and values, the rows in the order given (alternatives' numbers).
    void ShowValues(analysis* a, const std::vector<int>& order);
};
