/*
 * Routes OK and Cancel from the property pages to the sheet that holds them, and stores a window's
 * text as an object's comments. The route depends on the back pointer set by AddSheetPage: a page
 * whose pointer is still null skips the sheet's hooks.
 */
#include "app/shell/QZPropSheet.h"

#include <vector>

#include "app/shell/CColourPicker.h"
#include "app/shell/ShellGlobals.h"
#include "model/core/namedclass.h"

QZPropPage::QZPropPage(int templateId) : CPropertyPage(templateId, 0), analysis(theAnalysis) {}

void QZPropPage::OnOK() {
    if (sheet) sheet->OnSheetOK();
}

void QZPropPage::OnCancel() {
    if (sheet) sheet->OnSheetCancel();
    CPropertyPage::OnCancel();
}

bool QZPropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (ReflectPickerClick(wParam, lParam)) return true;
    return CPropertyPage::OnCommand(wParam, lParam);
}

QZPropSheet::QZPropSheet(std::u16string_view caption, CWnd* parent, int selectPage)
    : CPropertySheet(caption, parent, selectPage), analysis(theAnalysis) {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

void QZPropSheet::AddSheetPage(QZPropPage* page) {
    if (!page) return;
    page->sheet = this;
    AddPage(page);
}

bool QZPropSheet::PreTranslateMessage(MSG* msg) {
    // Returning true reports the key as handled, so Escape never reaches the base class, which
    // could cancel the sheet.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return true;
    return CPropertySheet::PreTranslateMessage(msg);
}

void SetCommentsFromWindow(namedclass* object, CWnd* window) {
    if (!object || !window) return;
    int length = window->GetWindowTextLength();
    // For 5 characters the buffer holds 7 and GetWindowText may fill 6, so the last one stays zero
    // and the text is terminated in any case.
    std::vector<char16_t> buffer(static_cast<std::size_t>(length) + 2, u'\0');
    window->GetWindowText(buffer.data(), length + 1);
    object->setcomments(buffer.data());
}
