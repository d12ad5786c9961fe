/*
 * Keeps an edit control's selection, typing limit and modified flag next to the text that CWnd
 * holds, and works out what typing, caret keys and the clipboard do to them. Input that adds text
 * goes through Edit, which applies the read-only style and the limit, then through ReplaceSel,
 * which splices the text, moves the caret and tells the parent. Deletions call ReplaceSel
 * directly. Positions count UTF-16 units, and the selection keeps its start at or before its end.
 */
#include "platform/core/CEdit.h"

#include <algorithm>

#include "platform/core/Clipboard.h"
#include "platform/core/Services.h"

namespace {

// Must equal the initial value of limit_ in the header, so that lifting a limit restores the state
// of a new box.
constexpr int kDefaultLimit = 0x7FFFFFFE;

// Breaks only at "\r\n"; a lone "\r" or "\n" stays inside its line. The list starts with one
// entry, so empty text has one line, and "a\r\n" has two, the second empty.
std::vector<std::u16string> SplitLines(const std::u16string& text) {
    std::vector<std::u16string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            lines.emplace_back();
            ++i;
        } else {
            lines.back().push_back(text[i]);
        }
    }
    return lines;
}

} // namespace

void CEdit::SetSel(int start, int end, bool) {
    int length = GetWindowTextLength();
    if (start < 0) {
        selEnd_ = selStart_;
        return;
    }
    // The swap comes after the clamping, so ends may be given in either order: SetSel(8, 3) on
    // five characters gives [3, 5).
    if (end < 0) end = length;
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    if (start > end) std::swap(start, end);
    selStart_ = start;
    selEnd_ = end;
    NotifyChanged(platform::WindowChange::Selection);
}

void CEdit::GetSel(int& start, int& end) const {
    start = selStart_;
    end = selEnd_;
}

// Calls the base setter by name, because this class's SetWindowText would reset the caret and the
// modified flag. The selection is cut to the new length so that later splices stay in range.
void CEdit::SetTextKeepingState(std::u16string text) {
    CWnd::SetWindowText(text);
    int length = GetWindowTextLength();
    selStart_ = std::min(selStart_, length);
    selEnd_ = std::min(selEnd_, length);
}

void CEdit::ReplaceSel(std::u16string_view text, bool) {
    std::u16string t = GetWindowText();
    t.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selEnd_ - selStart_),
              text);
    // With [1, 3) selected in "hello", inserting "XY" gives "hXYlo" and the caret at 1 + 2 = 3.
    int caret = selStart_ + static_cast<int>(text.size());
    SetTextKeepingState(std::move(t));
    selStart_ = selEnd_ = caret;
    NotifyParent(EN_CHANGE);
}

void CEdit::LimitText(int maxChars) {
    limit_ = maxChars <= 0 ? kDefaultLimit : maxChars;
}

bool CEdit::SetReadOnly(bool readOnly) {
    ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
    return true;
}

int CEdit::GetLineCount() const {
    if (!(GetStyle() & ES_MULTILINE)) return 1;
    return static_cast<int>(SplitLines(GetWindowText()).size());
}

std::u16string CEdit::GetLine(int index) const {
    auto lines = SplitLines(GetWindowText());
    if (!(GetStyle() & ES_MULTILINE)) return index == 0 ? GetWindowText() : std::u16string();
    return index >= 0 && index < static_cast<int>(lines.size()) ? lines[index] : std::u16string();
}

int CEdit::LineFromChar(int position) const {
    if (!(GetStyle() & ES_MULTILINE)) return 0;
    const std::u16string& text = GetWindowText();
    std::size_t end = position < 0 ? static_cast<std::size_t>(selStart_)
                                   : static_cast<std::size_t>(position);
    end = std::min(end, text.size());
    return static_cast<int>(std::count(text.begin(), text.begin() + end, u'\n'));
}

void CEdit::OnSetFocus(CWnd*) { NotifyParent(EN_SETFOCUS); }

void CEdit::OnKillFocus(CWnd*) { NotifyParent(EN_KILLFOCUS); }

void CEdit::SetWindowText(std::u16string_view text) {
    CWnd::SetWindowText(text);
    selStart_ = selEnd_ = 0;
    modified_ = false;
    if (!(GetStyle() & ES_MULTILINE)) NotifyParent(EN_CHANGE);
}

void CEdit::Edit(std::u16string_view insert) {
    if (GetStyle() & ES_READONLY) return;
    // The selected text is about to go, so it does not count: limit 5, four characters and two of
    // them selected leave room for 3.
    int room = limit_ - (GetWindowTextLength() - (selEnd_ - selStart_));
    if (static_cast<int>(insert.size()) > room) {
        NotifyParent(EN_MAXTEXT);
        // Text set by the program may exceed the limit and make room negative, which the cast
        // below would turn into a huge length.
        if (room <= 0) return;
        insert = insert.substr(0, static_cast<std::size_t>(room));
    }
    // Set before ReplaceSel, so a handler of EN_CHANGE already sees the box as modified.
    modified_ = true;
    ReplaceSel(insert);
}

void CEdit::TypeChar(char16_t ch) {
    unsigned style = GetStyle();
    if (ch == u'\b') {
        if (style & ES_READONLY) return;
        // With no selection, Backspace selects the character before the caret and deletes that; at
        // position 0 there is nothing to delete.
        if (selStart_ == selEnd_ && selStart_ > 0) --selStart_;
        if (selStart_ != selEnd_) {
            modified_ = true;
            ReplaceSel({});
        }
        return;
    }
    if (ch == u'\r') {
        if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) Edit(u"\r\n");
        return;
    }
    if (ch < 0x20) return;
    if ((style & ES_NUMBER) && (ch < u'0' || ch > u'9')) return;
    if ((style & ES_UPPERCASE) && ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - 32);
    if ((style & ES_LOWERCASE) && ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch + 32);
    Edit(std::u16string_view(&ch, 1));
}

void CEdit::PressKey(int key) {
    int length = GetWindowTextLength();
    switch (key) {
    case VK_DELETE:
        if (GetStyle() & ES_READONLY) return;
        if (selStart_ == selEnd_ && selEnd_ < length) ++selEnd_;
        if (selStart_ != selEnd_) {
            modified_ = true;
            ReplaceSel({});
        }
        break;
    case VK_LEFT:
        // The comparison counts as 1 or 0: a bare caret at 5 moves to 4, while a selection [2, 5)
        // collapses to 2 without a further step. VK_RIGHT mirrors this from the end.
        selStart_ = selEnd_ = std::max(0, selStart_ - (selStart_ == selEnd_));
        break;
    case VK_RIGHT:
        selStart_ = selEnd_ = std::min(length, selEnd_ + (selStart_ == selEnd_));
        break;
    case VK_HOME:
        selStart_ = selEnd_ = 0;
        break;
    case VK_END:
        selStart_ = selEnd_ = length;
        break;
    default:
        break;
    }
}

void CEdit::Copy() {
    // The text of a password box never reaches the clipboard, and an empty selection leaves the
    // clipboard's contents alone.
    if (selStart_ == selEnd_ || (GetStyle() & ES_PASSWORD)) return;
    if (!OpenClipboard(this)) return;
    EmptyClipboard();
    SetClipboardData(platform::kTextFormat,
                     GetWindowText().substr(static_cast<std::size_t>(selStart_),
                                            static_cast<std::size_t>(selEnd_ - selStart_)));
    CloseClipboard();
}

void CEdit::Cut() {
    if (GetStyle() & ES_READONLY) return;
    Copy();
    if (selStart_ != selEnd_) {
        modified_ = true;
        ReplaceSel({});
    }
}

void CEdit::Paste() {
    auto data = GetClipboardData(platform::kTextFormat);
    if (!data) return;
    if (auto* text = std::get_if<std::u16string>(&*data)) Edit(*text);
}

void CEdit::TakeStateFrom(CWnd& other) {
    if (auto* e = dynamic_cast<CEdit*>(&other)) {
        selStart_ = e->selStart_;
        selEnd_ = e->selEnd_;
        limit_ = e->limit_;
        modified_ = e->modified_;
    }
}

void SetEditsReadOnly(CWnd& parent) {
    for (CWnd* child : parent.Children())
        if (auto* box = dynamic_cast<CEdit*>(child)) box->SetReadOnly(true);
}
