// Edit controls: text with a selection, a typing limit, read-only and multi-line styles.
#pragma once

#include "platform/core/CWnd.h"

class CEdit : public CWnd {
public:
    using CWnd::Create;
    // The form edits made in code use: style, place, parent and id.
    bool Create(unsigned style, const CRect& rect, CWnd* parent, int id) {
        return Create({}, style, rect, parent, id);
    }
    // Selection as character positions [start, end). SetSel(0, -1) selects everything,
    // SetSel(-1) removes the selection and leaves the caret where the selection started.
    void SetSel(int start, int end, bool noScroll = false);
    void GetSel(int& start, int& end) const;
    // Replaces the selection and puts the caret after the new text; sends EN_CHANGE.
    void ReplaceSel(std::u16string_view text, bool canUndo = false);
    void Clear() { ReplaceSel({}); }
    // The most characters the user may type; 0 restores the default (no practical limit).
    // Text set by the program is not cut.
    void LimitText(int maxChars = 0);
    void SetLimitText(int maxChars) { LimitText(maxChars); }
    int GetLimitText() const { return limit_; }
    bool SetReadOnly(bool readOnly = true);
    bool GetModify() const { return modified_; }
    void SetModify(bool modified = true) { modified_ = modified; }
    int GetLineCount() const;
    std::u16string GetLine(int index) const;
    int LineLength(int index) const { return static_cast<int>(GetLine(index).size()); }
    // The line holding the character at the position; -1: the line of the selection's start.
    int LineFromChar(int position = -1) const;

    // Replaces the text, puts the caret at the start and clears the modified flag; a
    // single-line edit then sends EN_CHANGE, as Windows does.
    void SetWindowText(std::u16string_view text) override;

    // What typing does without a native control behind it (the headless host calls these
    // for input the handlers passed on): characters, Backspace, Delete and caret keys.
    void TypeChar(char16_t ch);
    void PressKey(int virtualKey);

    void Copy();
    void Cut();
    void Paste();

protected:
    void TakeStateFrom(CWnd& other) override;
    // The parent learns of the focus coming and going (EN_SETFOCUS, EN_KILLFOCUS).
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;

private:
    void Edit(std::u16string_view insert);
    void SetTextKeepingState(std::u16string text);

    int selStart_ = 0;
    int selEnd_ = 0;
    int limit_ = 0x7FFFFFFE;
    bool modified_ = false;
};

// Makes every edit box among the window's children read-only: a form shown only to be read
// takes no typing it could not store, and its texts can still be selected and copied.
void SetEditsReadOnly(CWnd& parent);
