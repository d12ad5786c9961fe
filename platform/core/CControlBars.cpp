/*
 * Holds the contents and states of a frame's bars and panes and reports changes to them through
 * NotifyChanged. OnUpdateCmdUI of the toolbar and the status bar asks the target about each item
 * that has an id, through a fresh CCmdUI, and copies back only what a handler set. A dockable pane
 * is shown and hidden through ShowPane. A dialog pane also builds its controls from a template,
 * keeps them in controls_ and passes commands it does not handle to its owner.
 */
#include "platform/core/CControlBars.h"

#include <algorithm>

#include "platform/core/CFrameWnd.h"
#include "platform/core/Controls.h"
#include "platform/core/Services.h"

bool CMFCToolBar::Create(CWnd* parent, unsigned style, int id) {
    return CWnd::Create({}, style | WS_CHILD, CRect(), parent, id);
}

bool CMFCToolBar::LoadToolBar(int resourceId) {
    const platform::ToolbarTemplate* t = platform::Resources().FindToolbar(resourceId);
    // The old buttons are cleared only after this check, so an unknown resource leaves the bar as
    // it was.
    if (!t) return false;
    buttons_.clear();
    resourceId_ = resourceId;
    for (int id : t->buttons)
        buttons_.push_back({id});
    NotifyChanged(platform::WindowChange::Content);
    return true;
}

int CMFCToolBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? buttons_[static_cast<std::size_t>(index)].id : 0;
}

int CMFCToolBar::CommandToIndex(int id) const {
    // Id 0 marks separators and is not matched, so asking for 0 gives -1 even on a bar that has
    // them.
    for (int i = 0; i < GetCount(); ++i)
        if (id != 0 && buttons_[static_cast<std::size_t>(i)].id == id) return i;
    return -1;
}

void CMFCToolBar::SetButtonVisible(int index, bool visible) {
    if (index < 0 || index >= GetCount()) return;
    buttons_[static_cast<std::size_t>(index)].visible = visible;
    NotifyChanged(platform::WindowChange::Content);
}

void CMFCToolBar::SetButtonSets(std::vector<std::vector<int>> sets) {
    // Setting equal sets again sends no change, so callers may repeat the call freely.
    if (sets == sets_) return;
    sets_ = std::move(sets);
    NotifyChanged(platform::WindowChange::Content);
}

bool CMFCToolBar::IsButtonVisible(int index) const {
    return index >= 0 && index < GetCount() && buttons_[static_cast<std::size_t>(index)].visible;
}

bool CMFCToolBar::IsButtonEnabled(int index) const {
    return index >= 0 && index < GetCount() && buttons_[static_cast<std::size_t>(index)].enabled;
}

int CMFCToolBar::GetButtonCheck(int index) const {
    return index >= 0 && index < GetCount() ? buttons_[static_cast<std::size_t>(index)].check : 0;
}

std::vector<int> CMFCToolBar::VisibleCommands() const {
    std::vector<int> out;
    for (const Button& b : buttons_)
        if (b.id != 0 && b.visible) out.push_back(b.id);
    return out;
}

void CMFCToolBar::OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) {
    bool changed = false;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].id == 0) continue;
        CCmdUI ui;
        ui.m_nID = buttons_[i].id;
        ui.m_nIndex = static_cast<int>(i);
        ui.m_pOther = this;
        ui.DoUpdate(target, disableIfNoHandler);
        // An empty optional means that no one decided the state, and the button keeps its last
        // one. The comparison keeps changed false when the answer is the same as before.
        if (ui.enabled && *ui.enabled != buttons_[i].enabled) {
            buttons_[i].enabled = *ui.enabled;
            changed = true;
        }
        if (ui.checked && *ui.checked != buttons_[i].check) {
            buttons_[i].check = *ui.checked;
            changed = true;
        }
    }
    // One notification covers the whole pass, and a pass that changes nothing sends none.
    if (changed) NotifyChanged(platform::WindowChange::Content);
}

bool CMFCStatusBar::Create(CWnd* parent, unsigned style, int id) {
    return CWnd::Create({}, style | WS_CHILD, CRect(), parent, id);
}

bool CMFCStatusBar::SetIndicators(const int* ids, int count) {
    // A null array is accepted with a count of 0, which simply removes all panes.
    if (count < 0 || (count > 0 && !ids)) return false;
    panes_.clear();
    for (int i = 0; i < count; ++i) {
        Pane pane;
        pane.id = ids[i];
        // A pane with an id starts with the string resource of that id; a separator starts empty.
        pane.text = ids[i] != ID_SEPARATOR ? LoadResString(ids[i]) : std::u16string();
        panes_.push_back(pane);
    }
    NotifyChanged(platform::WindowChange::Content);
    return true;
}

void CMFCStatusBar::SetPaneInfo(int index, int id, unsigned style, int width) {
    if (index < 0 || index >= GetCount()) return;
    Pane& p = panes_[static_cast<std::size_t>(index)];
    p.id = id;
    p.style = style;
    p.width = width;
    NotifyChanged(platform::WindowChange::Content);
}

void CMFCStatusBar::GetPaneInfo(int index, int& id, unsigned& style, int& width) const {
    // The outputs are zeroed before the range check, so a bad index yields zeros and not the
    // caller's old values.
    id = 0;
    style = 0;
    width = 0;
    if (index < 0 || index >= GetCount()) return;
    const Pane& p = panes_[static_cast<std::size_t>(index)];
    id = p.id;
    style = p.style;
    width = p.width;
}

bool CMFCStatusBar::SetPaneText(int index, std::u16string_view text, bool) {
    if (index < 0 || index >= GetCount()) return false;
    panes_[static_cast<std::size_t>(index)].text = std::u16string(text);
    NotifyChanged(platform::WindowChange::Content);
    return true;
}

std::u16string CMFCStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < GetCount() ? panes_[static_cast<std::size_t>(index)].text
                                            : std::u16string();
}

void CMFCStatusBar::SetPaneWidth(int index, int width) {
    if (index < 0 || index >= GetCount()) return;
    panes_[static_cast<std::size_t>(index)].width = width;
    NotifyChanged(platform::WindowChange::Content);
}

void CMFCStatusBar::OnUpdateCmdUI(CFrameWnd* target, bool) {
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        if (panes_[i].id == ID_SEPARATOR) continue;
        CCmdUI ui;
        ui.m_nID = panes_[i].id;
        ui.m_nIndex = static_cast<int>(i);
        ui.m_pOther = this;
        // Passes false whatever the caller asked, so a pane is not disabled merely for lack of a
        // handler.
        ui.DoUpdate(target, false);
        if (ui.enabled) panes_[i].enabled = *ui.enabled;
        // Goes through SetPaneText, which stores the text and notifies.
        if (ui.text) SetPaneText(static_cast<int>(i), *ui.text);
    }
}

bool CMFCMenuBar::Create(CWnd* parent, unsigned style, int id) {
    return CWnd::Create({}, style | WS_CHILD, CRect(), parent, id);
}

void CMFCMenuBar::CreateFromMenu(const CMenu& menu, bool, bool) {
    menu_ = menu;
    NotifyChanged(platform::WindowChange::Content);
}

std::vector<std::u16string> CMFCMenuBar::PopupTitles() const {
    std::vector<std::u16string> out;
    // Items without a submenu are skipped, so an index into the result can differ from the menu
    // position. With a popup, a plain item and a popup, the second title belongs to position 2.
    for (int i = 0; i < menu_.GetMenuItemCount(); ++i)
        if (menu_.GetSubMenu(i)) out.push_back(menu_.GetMenuString(i, MF_BYPOSITION));
    return out;
}

bool CDockablePane::Create(std::u16string_view caption, CWnd* parent, const CRect& rect,
                           bool hasGripper, int id, unsigned style) {
    gripper_ = hasGripper;
    return CWnd::Create(caption, style | WS_CHILD, rect, parent, id);
}

void CDockablePane::ShowPane(bool show, bool, bool activate) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show && activate) SetFocus();
}

void CDockablePane::OnPressCloseButton() {
    // Goes through the virtual ShowPane, so a derived pane's own work on hiding is done here too.
    if (closeButton_) ShowPane(false, false, false);
}

CPaneDialog::~CPaneDialog() {
    // The window must go while this class is still whole: once this destructor ends, controls_ is
    // gone and virtual calls no longer reach the overrides here.
    if (IsWindow()) DestroyWindow();
}

bool CPaneDialog::Create(std::u16string_view caption, CWnd* parent, bool hasGripper, int templateId,
                         unsigned style, int id) {
    const platform::DialogTemplate* t = platform::Resources().FindDialog(templateId);
    if (!t) return false;
    templateId_ = templateId;
    if (!CDockablePane::Create(caption, parent, CRect(), hasGripper, id, style)) return false;
    // If the controls cannot be built, the window made above is destroyed again, so a failed
    // Create leaves no half-filled pane.
    if (!controls_.Build(*this, *t)) {
        DestroyWindow();
        return false;
    }
    // OnInitDialog may destroy the window, so the handle is kept in a local and looked up
    // afterwards. Create succeeds only if it still belongs to this object; the value OnInitDialog
    // returns is not used.
    HWND self = GetSafeHwnd();
    OnInitDialog();
    return CWnd::FromHandle(self) == this;
}

bool CPaneDialog::OnCmdMsg(int id, int code, CmdArgs& args) {
    if (DispatchFromMap(id, code, args)) return true;
    // Only commands and their update requests travel on to the owner. Other control notifications,
    // such as CBN_SELCHANGE, end here when the pane has no handler.
    if (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) return false;
    CWnd* owner = GetOwner();
    return owner && owner->OnCmdMsg(id, code, args);
}

bool CPaneDialog::PreTranslateMessage(MSG* msg) {
    // The frames the pane belongs to translate their accelerators first: the pane takes every
    // key for its controls, and a shortcut pressed while the focus is in it would go nowhere.
    for (CWnd* owner = GetOwner(); owner; owner = owner->GetParentFrame())
        if (owner->PreTranslateMessage(msg)) return true;
    // Reached only when no owner took the message. Both callbacks are empty, so the keys
    // HandleDialogKeys answers through them do nothing to the pane.
    return platform::HandleDialogKeys(
        *this, msg, [] {}, [] {});
}

bool CPaneDialog::ClickButton(int id) {
    auto* button = GetDlgItemAs<CButton>(id);
    // Refuses what a user could not press either: a button that is disabled or not visible.
    if (!button || !button->IsWindowEnabled() || !button->IsWindowVisible()) return false;
    button->Click();
    return true;
}

std::unique_ptr<CWnd> CPaneDialog::ReleaseOwnedChild(CWnd* child) {
    // The unique_ptr hands ownership of the control from the store to the caller.
    return controls_.Release(child);
}
