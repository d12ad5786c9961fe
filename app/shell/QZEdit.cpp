#include "app/shell/QZEdit.h"

#include <algorithm>

#include "app/shell/ShellGlobals.h"
#include "graphics/TLabel.h"

namespace {

// The length of the text in a buffer of capacity characters: up to its terminator, or the
// whole buffer when it has none.
int BoundedLength(const char16_t* buffer, int capacity) {
    const char16_t* end = std::find(buffer, buffer + capacity, u'\0');
    return static_cast<int>(end - buffer);
}

// Drops the first character, keeping the text terminated.
void DropFirst(char16_t* buffer, int length) {
    std::copy(buffer + 1, buffer + length, buffer);
    buffer[length - 1] = 0;
}

// Handles the first occurrence of ch: true when it led the text and was dropped; elsewhere
// the text ends there.
bool TrimAt(char16_t* buffer, int capacity, char16_t ch) {
    int length = BoundedLength(buffer, capacity);
    char16_t* found = std::find(buffer, buffer + length, ch);
    if (found == buffer + length) return false;
    if (found == buffer) {
        DropFirst(buffer, length);
        return true;
    }
    *found = 0;
    return false;
}

} // namespace

QZEdit::QZEdit(CWnd* parentWnd, int id, const char16_t* text, int x, int y, int width, int height,
               int, bool multi)
    : label(pxg::makelabel(0, 0, u"", 1, nullptr)), analysis(theAnalysis), parent(parentWnd),
      controlId(id), initialText(text ? text : u""), rect(x, y, x + width, y + height),
      multiLine(multi) {}

QZEdit::~QZEdit() {
    delete label;
}

void QZEdit::SetText(const char16_t* text) {
    label->SetText(text);
    SetWindowText(text ? text : u"");
}

void QZEdit::TrimLineBreaks(char16_t* buffer, int capacity) {
    if (!buffer || capacity <= 0) return;
    for (;;) {
        if (TrimAt(buffer, capacity, u'\r')) continue;
        if (TrimAt(buffer, capacity, u'\n')) continue;
        return;
    }
}

bool QZEdit::Create(unsigned style, const CRect& r, CWnd* parentWnd, int id) {
    return CEdit::Create(style, r, parentWnd, id);
}

QZEditHost* QZEdit::Host() const {
    return dynamic_cast<QZEditHost*>(parent);
}

void QZEdit::EndEdit() {
    if (QZEditHost* host = Host())
        host->EditLeft(*this);
    else if (parent)
        parent->PostMessage(WM_COMMAND, kEditEnded);
}

void QZEdit::OnSetFocus(CWnd* oldWnd) {
    if (QZEditHost* host = Host()) host->EditFocused(*this);
    CEdit::OnSetFocus(oldWnd);
}

void QZEdit::Leave() {
    if (Checking()) return;
    CheckTyped();
    EndEdit();
}

void QZEdit::OnKillFocus(CWnd* newWnd) {
    Leave();
    CEdit::OnKillFocus(newWnd);
}

bool QZEdit::CreateEdit() {
    unsigned style =
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
    if (multiLine) style |= ES_MULTILINE | ES_WANTRETURN;
    return Create(style, rect, parent, controlId);
}
