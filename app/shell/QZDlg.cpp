/*
 * Gives derived dialogs a centred start, Help that is forwarded to the main window, and tooltips.
 * Commands go to ReflectPickerClick first and reach CDialog when it declines them. A tooltip
 * request travels from OnNotify through OnToolTipNotify to the virtual GetToolTipText, whose 8-bit
 * answer is widened into the request's own buffer.
 */
#include "app/shell/QZDlg.h"

#include <algorithm>

#include "app/shell/CColourPicker.h"
#include "app/shell/ShellGlobals.h"
#include "base/codepage.h"
#include "platform/core/CWinApp.h"

QZDlg::QZDlg(int templateId, CWnd* parentWnd)
    : CDialog(templateId, parentWnd), analysis(theAnalysis), parent(parentWnd) {}

QZDlg::QZDlg(CWnd* parentWnd) : QZDlg(kDefaultTemplate, parentWnd) {}

const CommandMap& QZDlg::GetCommandMap() const {
    using M = CommandMap;
    // A Help button carries the framework's id or the system's (9); either shows the page.
    static const M map(CDialog::GetCommandMap(),
                       {M::On(ID_HELP, &QZDlg::OnHelp), M::On(IDHELP, &QZDlg::OnHelp)});
    return map;
}

bool QZDlg::OnInitDialog() {
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    CRect window;
    GetWindowRect(&window);
    // Not clamped: a dialog larger than the screen starts above and left of it.
    int x = (screenWidth - window.Width()) / 2;
    int y = (screenHeight - window.Height()) / 2;
    MoveWindow(x, y, window.Width(), window.Height(), false);
    EnableToolTips(true);
    return CDialog::OnInitDialog();
}

void QZDlg::OnCancel() {
    theDialogResult = 2;
    CDialog::OnCancel();
}

std::string QZDlg::GetToolTipText(int) {
    return {};
}

void QZDlg::OnHelp() {
    // ID_HELP is mapped to OnHelp here, so a dialog that is itself the main window would send the
    // command to itself without end.
    if (CWnd* main = AfxGetMainWnd(); main && main != this) main->SendMessage(WM_COMMAND, ID_HELP);
}

bool QZDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (ReflectPickerClick(wParam, lParam)) return true;
    return CDialog::OnCommand(wParam, lParam);
}

bool QZDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->code == TTN_NEEDTEXTW) {
        OnToolTipNotify(header, result);
        return true;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void QZDlg::OnToolTipNotify(NMHDR* header, LRESULT*) {
    auto* request = reinterpret_cast<NMTTDISPTEXTW*>(header);
    int id = header->idFrom;
    // With this flag idFrom holds the control's window handle instead of its id, so the id has to
    // be asked from the window.
    if (request->uFlags & TTF_IDISHWND) {
        CWnd* control = CWnd::FromHandle(HWND{static_cast<std::uint32_t>(header->idFrom)});
        id = control ? control->GetDlgCtrlID() : 0;
    }
    if (id == 0) return;
    std::string text = GetToolTipText(id);
    if (text.empty()) return;
    // The field holds 80 characters with the terminator: longer texts are cut, never
    // written past it.
    std::u16string wide = base::fromCp1252(text);
    constexpr std::size_t capacity = sizeof(request->szText) / sizeof(request->szText[0]);
    // With a capacity of 80, a text of 100 characters is cut to 79, and the terminator goes to
    // index 79.
    std::size_t n = std::min(wide.size(), capacity - 1);
    std::copy_n(wide.begin(), n, request->szText);
    request->szText[n] = 0;
    // Points at the request's own array, because the local string is gone when the tooltip reads
    // the text.
    request->lpszText = request->szText;
}
