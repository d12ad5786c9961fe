// Command targets: per-class tables of command, update-UI, notification and message handlers.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/WinConst.h"
#include "platform/core/WinTypes.h"

class CCmdTarget;
class CCmdUI;
class CMenu;
class CWnd;

class CObject {
public:
    virtual ~CObject() = default;
};

// Header of a WM_NOTIFY notification; controls pass larger records that start with it.
struct NMHDR {
    HWND hwndFrom;
    int idFrom = 0;
    int code = 0;
};

// What TTN_NEEDTEXTW asks of a window's tooltip handler: text for the control idFrom names
// (or, with TTF_IDISHWND, the control whose handle it holds), at most 79 characters in szText.
inline constexpr unsigned TTF_IDISHWND = 0x0001;
struct NMTTDISPTEXTW {
    NMHDR hdr;
    const char16_t* lpszText = nullptr;
    char16_t szText[80] = {};
    unsigned uFlags = 0;
    LPARAM lParam = 0;
};

// Codes a command is routed with besides the control notifications of WM_COMMAND.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;
inline constexpr int CN_NOTIFY = -2; // WM_NOTIFY; the notification code is in the header

// What travels with a routed command.
struct CmdArgs {
    CCmdUI* ui = nullptr;    // CN_UPDATE_COMMAND_UI
    NMHDR* header = nullptr; // CN_NOTIFY
    LRESULT* result = nullptr;
    bool probe = false; // only ask whether a handler exists; call nothing
};

// One class's handler table. Entries are searched in order, the first that matches wins, and a
// table ends by chaining to its base class's table. A class declares its table by overriding
// GetCommandMap:
//
//     const CommandMap& CMainFrame::GetCommandMap() const {
//         using M = CommandMap;
//         static const M map(CMDIFrameWndEx::GetCommandMap(), {
//             M::On(32864, &CMainFrame::OnCloseAll),
//             M::OnUpdate(57643, &CMainFrame::OnUpdateEditUndo),
//             M::OnRangeEx(57616, 57631, &CMainFrame::OnOpenRecentFile),
//             M::OnControl(LBN_DBLCLK, 1011, &CMainFrame::OnListDoubleClick),
//         });
//         return map;
//     }
class CommandMap {
public:
    enum class Kind { Command, Update, Control, Notify, Message };
    struct Entry {
        Kind kind;
        int first = 0;
        int last = 0;
        int code = 0; // control or notify code; the message number for Message entries
        // Runs the handler; false means "not handled, keep routing" (the ...Ex forms).
        std::function<bool(CCmdTarget&, int id, CmdArgs&)> call;
        std::function<LRESULT(CCmdTarget&, WPARAM, LPARAM)> message;
    };

    CommandMap() = default;
    CommandMap(const CommandMap& base, std::initializer_list<Entry> entries)
        : base_(&base), entries_(entries) {}
    explicit CommandMap(std::initializer_list<Entry> entries) : entries_(entries) {}

    const CommandMap* Base() const { return base_; }
    const std::vector<Entry>& Entries() const { return entries_; }

    // Menu, toolbar, accelerator and posted commands, and button clicks (BN_CLICKED is 0).
    template <typename T> static Entry On(int id, void (T::*fn)()) {
        return {Kind::Command,
                id,
                id,
                0,
                [fn](CCmdTarget& t, int, CmdArgs&) {
                    (static_cast<T&>(t).*fn)();
                    return true;
                },
                {}};
    }
    template <typename T> static Entry OnRange(int first, int last, void (T::*fn)(int)) {
        return {Kind::Command,
                first,
                last,
                0,
                [fn](CCmdTarget& t, int id, CmdArgs&) {
                    (static_cast<T&>(t).*fn)(id);
                    return true;
                },
                {}};
    }
    // The handler tells whether it handled the command; when it did not, routing goes on.
    template <typename T> static Entry OnRangeEx(int first, int last, bool (T::*fn)(int)) {
        return {Kind::Command,
                first,
                last,
                0,
                [fn](CCmdTarget& t, int id, CmdArgs&) { return (static_cast<T&>(t).*fn)(id); },
                {}};
    }
    template <typename T> static Entry OnUpdate(int id, void (T::*fn)(CCmdUI*)) {
        return OnUpdateRange(id, id, fn);
    }
    template <typename T> static Entry OnUpdateRange(int first, int last, void (T::*fn)(CCmdUI*)) {
        return {Kind::Update,
                first,
                last,
                CN_UPDATE_COMMAND_UI,
                [fn](CCmdTarget& t, int, CmdArgs& a) {
                    (static_cast<T&>(t).*fn)(a.ui);
                    return true;
                },
                {}};
    }
    // A control notification carried by WM_COMMAND (EN_CHANGE, LBN_DBLCLK, ...).
    template <typename T> static Entry OnControl(int code, int id, void (T::*fn)()) {
        return {Kind::Control,
                id,
                id,
                code,
                [fn](CCmdTarget& t, int, CmdArgs&) {
                    (static_cast<T&>(t).*fn)();
                    return true;
                },
                {}};
    }
    // A WM_NOTIFY notification (TVN_SELCHANGED, TTN_NEEDTEXTW, ...).
    template <typename T> static Entry OnNotify(int code, int id, void (T::*fn)(NMHDR*, LRESULT*)) {
        return {Kind::Notify,
                id,
                id,
                code,
                [fn](CCmdTarget& t, int, CmdArgs& a) {
                    (static_cast<T&>(t).*fn)(a.header, a.result);
                    return true;
                },
                {}};
    }
    // Any window message, such as a registered or WM_USER-based one.
    template <typename T>
    static Entry OnMessage(unsigned message, LRESULT (T::*fn)(WPARAM, LPARAM)) {
        return {Kind::Message,
                0,
                0,
                static_cast<int>(message),
                {},
                [fn](CCmdTarget& t, WPARAM w, LPARAM l) { return (static_cast<T&>(t).*fn)(w, l); }};
    }

private:
    const CommandMap* base_ = nullptr;
    std::vector<Entry> entries_;
};

class CCmdTarget : public CObject {
public:
    // Routes a command: the default looks in this object's tables only; views, documents and
    // frames pass what they do not handle on (view -> document -> frame -> application).
    virtual bool OnCmdMsg(int id, int code, CmdArgs& args);
    virtual const CommandMap& GetCommandMap() const;

    // Looks for a handler of id and code in this object's own tables.
    bool DispatchFromMap(int id, int code, CmdArgs& args);
    // The handler of a window message in this object's tables, if any.
    const CommandMap::Entry* FindMessageEntry(unsigned message) const;
};

// The state an update-UI handler gives a menu item, toolbar button or other command source.
// Handlers call Enable, SetCheck, SetRadio and SetText; what they leave alone stays as it was.
class CCmdUI {
public:
    int m_nID = 0;
    int m_nIndex = 0;
    CMenu* m_pMenu = nullptr;    // the menu of a menu item, else null
    CMenu* m_pSubMenu = nullptr; // the popup of a popup item
    CWnd* m_pOther = nullptr;    // the toolbar or other window of a non-menu item

    virtual ~CCmdUI() = default;
    virtual void Enable(bool on = true) { enabled = on; }
    virtual void SetCheck(int check = 1) { checked = check; }
    virtual void SetRadio(bool on = true) { SetCheck(on ? 1 : 0); }
    virtual void SetText(std::u16string_view text) { this->text = std::u16string(text); }

    // Asks the target for the state. With disableIfNoHandler, a state no update handler set is
    // enabled when some target handles the command and disabled when none does. Returns
    // whether an update handler ran.
    bool DoUpdate(CCmdTarget* target, bool disableIfNoHandler);

    std::optional<bool> enabled;
    std::optional<int> checked;
    std::optional<std::u16string> text;
};
