// TradeAssDlg: dialog 340 "Assess Tradeoffs", from which the tradeoff method runs one tradeoff
// at a time. For the MUF of the current goal it lists the members, the members not yet linked
// to the chosen one and the stored tradeoffs; Assess hands a new tradeoff for the chosen pair
// to the main frame (state 8), Review a stored one (state 11), Done ends (state 13, command
// 74). The dialog never stores a tradeoff itself.
#pragma once

#include "app/shell/QZDlg.h"

class CListBox;
class addmuf;
class member;

class TradeAssDlg : public QZDlg {
public:
    // m: the MUF (additive or ratio); null or another kind leaves the lists empty.
    TradeAssDlg(addmuf* m, CWnd* parent);

    bool OnInitDialog() override;
    // Done.
    void OnOK() override;

    // Number of tradeoffs still needed: members - stored tradeoffs - 1.
    int NeededTradeoffs() const;

    addmuf* mufAssessed;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    CListBox& List(int id) const;
    member* SelectedMember(int listId) const;
    void FillSecond();
    void OnFirstChanged() { FillSecond(); }
    void OnAssess();
    void OnReview();
};
