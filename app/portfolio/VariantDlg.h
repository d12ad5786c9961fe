// VariantDlg: "Define Alternative Variants", the entry to an alternative's variants in a
// scenario: the scenario and alternative are picked, the variant count shown, the set's
// must-select flag set, the variants deleted, or Define Variants chosen, after which the main
// frame opens the variants window for the pair.
#pragma once

#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/QZDlg.h"

class Scenario;
class alter;

class VariantDlg : public QZDlg, public DialogOutcome {
public:
    static constexpr int kTemplateId = IDD_ALTERNATIVE_VARIANTS;

    explicit VariantDlg(CWnd* parent);
    bool OnInitDialog() override;
    // Define Variants; without a scenario and an alternative there is nothing to define and
    // the dialog ends as Done does.
    void OnOK() override;
    void OnCancel() override;
    void FillStart(ViewStart& start) override;

    virtual void Refresh();
    virtual void ReadSelection();
    void StoreMustSelect();
    void OnDeleteVariants();
    void OnSelectionChanged();

    Scenario* scenario = nullptr;
    alter* alternative = nullptr;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnClose() override;

private:
    void SelectStartingWith(int listId, const char16_t* name);
};
