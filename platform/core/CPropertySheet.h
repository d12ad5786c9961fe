// Property sheets and their pages: pages made when first shown, the apply and reset calls to
// every page that was made, and the wizard mode.
#pragma once

#include <string>
#include <vector>

#include "platform/core/CDialog.h"

class CPropertySheet;

// A page's window and controls exist only once the user has shown it; OnInitDialog runs then.
// On OK every page whose window exists gets OnApply (which calls OnOK), on Cancel OnReset
// (which calls OnCancel), in page order.
class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(int templateId, int captionId = 0);

    // False refuses the page: the sheet stays where it was, or, when the page asked to be
    // passed by (PassOnWhenRefused in a wizard), goes on to the next page in the direction of
    // travel.
    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive() { return true; } // false keeps the page (a check failed)
    virtual bool OnApply(); // false: the page's input is wrong; the sheet stays
    virtual void OnReset();
    virtual bool OnQueryCancel() { return true; }
    // 0 goes to the neighbouring page, -1 stays, any other value is the template id of the
    // page to go to.
    virtual LRESULT OnWizardBack() { return 0; }
    virtual LRESULT OnWizardNext() { return 0; }
    virtual bool OnWizardFinish() { return true; }
    void OnOK() override {}
    void OnCancel() override {}

    void SetModified(bool changed = true) { modified_ = changed; }
    bool IsModified() const { return modified_; }
    CPropertySheet* GetSheet() const { return sheet_; }
    // Called in OnSetActive before it refuses: the wizard moves on past this page.
    void PassOnWhenRefused() { passOn_ = true; }
    std::u16string GetCaption() const; // the tab text: the caption string, else the template's

    // The sheet handles the dialog keys for its pages.
    bool PreTranslateMessage(MSG*) override { return false; }

private:
    friend class CPropertySheet;
    bool CreatePage(CPropertySheet& sheet);
    CPropertySheet* sheet_ = nullptr;
    int captionId_;
    bool passOn_ = false;
    bool modified_ = false;
};

class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(std::u16string_view caption = {}, CWnd* parent = nullptr,
                            int selectPage = 0);
    ~CPropertySheet() override;

    struct Header {
        unsigned dwFlags = 0; // PSH_
        int nStartPage = 0;
    } m_psh;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const { return GetPage(active_); }
    int GetActiveIndex() const { return active_; }
    // Shows the page, making it the first time; the page being left may refuse.
    bool SetActivePage(int index);
    bool SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    bool IsWizard() const { return m_psh.dwFlags & PSH_WIZARD; }
    void SetWizardButtons(unsigned flags) { wizardButtons_ = flags; }
    unsigned GetWizardButtons() const { return wizardButtons_; }
    // A wizard's last step: Finish alone, under this text, Back and Next gone.
    void SetFinishText(std::u16string_view text);
    std::u16string GetFinishText() const { return finishText_; }
    // Nothing can be taken back any more: Cancel is disabled (the close box still closes).
    void CancelToClose();
    bool IsCancelToClose() const { return cancelToClose_; }
    void SetTitle(std::u16string_view title);
    std::u16string GetTitle() const { return title_; }

    // IDOK or IDCANCEL; in wizard mode ID_WIZFINISH or IDCANCEL; -1 when it cannot start.
    virtual int DoModal();
    // The sheet's buttons (PSBTN_OK, PSBTN_CANCEL, PSBTN_APPLYNOW, PSBTN_BACK, PSBTN_NEXT,
    // PSBTN_FINISH); false when the button is not there or its action was refused.
    bool PressButton(int button);
    // A disabled OK button refuses to be pressed (and Enter with it); enabled at first.
    void EnableOK(bool enable);
    // A sheet that only shows its object: every edit box of a page is made read-only once the
    // page is made, so nothing typed is lost on a sheet that stores nothing; the text can still
    // be selected and copied. Set before the sheet is shown.
    void SetReadOnly(bool readOnly = true) { readOnly_ = readOnly; }
    bool IsReadOnly() const { return readOnly_; }
    bool IsOKEnabled() const { return okEnabled_; }
    void EndDialog(int result);
    bool IsEnded() const { return ended_; }
    int GetResult() const { return result_; }

    // Tab and Shift+Tab go round the active page's tab stops and then the sheet's own (its tab
    // strip and buttons), wrapping; Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Down and Ctrl+Page Up
    // change page, wrapping. Enter presses OK (Next or Finish in a wizard), or the sheet's
    // button that has the keyboard; Escape presses Cancel.
    bool PreTranslateMessage(MSG* msg) override;
    // Enter where no button has the keyboard: OK, or in a wizard Finish or Next.
    void PressDefaultButton();
    // The keyboard to the active page's first tab stop (its last when last), or to the sheet's
    // own stops when the page has none enabled (a page shown read-only). False when it found
    // nowhere to go.
    bool FocusPage(bool last);

private:
    void Tab(bool back);
    void TurnPage(bool back);
    bool Apply(bool close);
    bool Cancel();
    bool Step(bool forward);
    bool Finish();
    bool Activate(int index, int direction);

    std::u16string title_;
    CWnd* parentWnd_;
    std::vector<CPropertyPage*> pages_;
    int active_ = -1;
    unsigned wizardButtons_ = PSWIZB_BACK | PSWIZB_NEXT;
    bool ended_ = false;
    bool okEnabled_ = true;
    int result_ = IDCANCEL;
    std::u16string finishText_;
    bool cancelToClose_ = false;
    bool readOnly_ = false;
};
