// Windows: identity, parent and children, text and state, messages and their default handling,
// timers, focus, painting and the dialog-item helpers every window offers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/CCmdTarget.h"
#include "platform/core/GdiObjects.h"
#include "platform/core/Region.h"

class CDC;
class CFont;
class CFrameWnd;
class CMenu;

namespace platform {
enum class WindowChange : int;
}

struct CREATESTRUCT {
    unsigned style = 0;
    unsigned exStyle = 0;
    CRect rect;
    CWnd* parent = nullptr;
    int id = 0;
    std::u16string name;
    void* createParams = nullptr; // a CCreateContext for frames and views
};

// A window. Its C++ object holds all of its state; a backend mirrors that state on screen and
// reports the user's actions back. A window exists from Create (or the framework's creation of
// frames, views, dialogs and controls) until DestroyWindow, which runs at once: children first,
// then OnDestroy, then PostNcDestroy, where windows the framework allocated delete themselves.
// Messages posted to a window that is gone are dropped.
class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Creation and destruction.
    virtual bool Create(std::u16string_view text, unsigned style, const CRect& rect, CWnd* parent,
                        int id, void* createParams = nullptr);
    virtual bool PreCreateWindow(CREATESTRUCT& cs) { return true; }
    virtual bool DestroyWindow();
    HWND GetSafeHwnd() const { return hwnd_; }
    bool IsWindow() const { return static_cast<bool>(hwnd_); }
    bool IsBeingDestroyed() const { return destroying_; }
    static CWnd* FromHandle(HWND hwnd);

    // Family.
    CWnd* GetParent() const { return parent_; }
    CWnd* GetOwner() const { return owner_ ? owner_ : parent_; }
    void SetOwner(CWnd* owner) { owner_ = owner; }
    CWnd* GetTopLevelParent() const;
    CFrameWnd* GetParentFrame() const;
    const std::vector<CWnd*>& Children() const { return children_; }
    CWnd* GetDlgItem(int id) const;
    template <typename T> T* GetDlgItemAs(int id) const { return dynamic_cast<T*>(GetDlgItem(id)); }
    int GetDlgCtrlID() const { return id_; }
    void SetDlgCtrlID(int id) { id_ = id; }
    // The next control (the previous one going back) after control that Tab stops at, wrapping
    // round; the first (the last) when control is none of the children; null when none is.
    CWnd* GetNextDlgTabItem(CWnd* control, bool previous = false) const;
    // Whether Tab stops at the child: a visible, enabled one with WS_TABSTOP, or the option
    // (radio) button of its group that is checked, the group's first reachable one when none
    // is: a group of options is one stop, entered at its checked option, whatever the options'
    // own styles say.
    bool IsDlgTabStop(CWnd* child) const;
    CWnd* GetNextDlgGroupItem(CWnd* control, bool previous = false) const;
    // The controls of control's radio or tab group: from the nearest WS_GROUP control at or
    // before it to just before the next WS_GROUP control.
    std::vector<CWnd*> GroupOf(CWnd* control) const;

    // Text, style and state.
    // Controls add their behaviour (an edit's notification, a combo box's selection).
    virtual void SetWindowText(std::u16string_view text);
    std::u16string GetWindowText() const { return text_; }
    // Copies at most maxCount - 1 characters and a terminating 0 into buffer, as Windows does;
    // returns the number copied. A surrogate pair is never cut in half.
    int GetWindowText(char16_t* buffer, int maxCount) const;
    // The text as GetWindowText with a buffer of maxCount characters would give it.
    std::u16string GetWindowText(int maxCount) const;
    int GetWindowTextLength() const { return static_cast<int>(text_.size()); }
    unsigned GetStyle() const { return style_; }
    unsigned GetExStyle() const { return exStyle_; }
    bool ModifyStyle(unsigned remove, unsigned add);
    bool EnableWindow(bool enable = true); // returns whether it was disabled before
    bool IsWindowEnabled() const { return !(style_ & WS_DISABLED); }
    virtual bool ShowWindow(int showCommand); // returns whether it was visible before
    bool IsWindowVisible() const;             // it and all its parents are visible
    int GetShowCommand() const { return showCommand_; }
    bool IsIconic() const {
        return showCommand_ == SW_SHOWMINIMIZED || showCommand_ == SW_MINIMIZE;
    }
    bool IsZoomed() const { return showCommand_ == SW_SHOWMAXIMIZED; }
    // The font a control shows its text in (WM_SETFONT and WM_GETFONT); null until one is set,
    // when the control shows the interface font.
    void SetFont(const CFont& font, bool redraw = true);
    // A null font returns the control to the interface font.
    void SetFont(const CFont* font, bool redraw = true);
    const CFont* GetFont() const { return hasFont_ ? &font_ : nullptr; }

    // Geometry. Headless windows keep what they are given; a backend reports real sizes.
    void MoveWindow(const CRect& rect, bool repaint = true);
    void MoveWindow(int x, int y, int w, int h, bool repaint = true) {
        MoveWindow(CRect(x, y, x + w, y + h), repaint);
    }
    void GetWindowRect(CRect* rect) const; // screen coordinates, the frame included
    void GetClientRect(CRect* rect) const;
    // How far the client area lies inside the window's rectangle on each side (a frame or
    // border the backend draws): zero unless the backend places the window with insets.
    // Client coordinates, the client rectangle and the children's rectangles count from
    // inside them; the window's rectangle still covers the whole window.
    CRect GetClientInsets() const { return insets_; }
    // The backend's report of where a window is and how far its client area lies inside it,
    // in one step, so the window hears one WM_SIZE with its new client size.
    void PlaceWindow(const CRect& rect, const CRect& insets);
    void ClientToScreen(CPoint* p) const;
    void ClientToScreen(CRect* r) const;
    void ScreenToClient(CPoint* p) const;
    void ScreenToClient(CRect* r) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);

    // Painting.
    void Invalidate(bool erase = true);
    void InvalidateRect(const CRect* rect, bool erase = true); // client units; null: all
    void ValidateRect(const CRect* rect);
    bool GetUpdateRect(CRect* rect) const;
    const platform::Region& UpdateRegion() const { return update_; }
    void UpdateWindow(); // paints now when something is invalid

    // Messages. SendMessage runs the handler at once; PostMessage queues it behind whatever is
    // waiting and returns.
    LRESULT SendMessage(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessage(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam);
    virtual bool PreTranslateMessage(MSG* msg) { return false; }
    // Offers msg to PreTranslateMessage of the window it is for and of each of its parents
    // up to and including stop; true when one of them took it.
    static bool WalkPreTranslateTree(CWnd* stop, MSG* msg);
    // The default handling of the message being handled now.
    LRESULT Default();
    virtual LRESULT DefWindowProc(unsigned msg, WPARAM wParam, LPARAM lParam);

    // Timers: setting an id again replaces its period.
    int SetTimer(int id, unsigned elapseMs);
    bool KillTimer(int id);

    // Focus.
    CWnd* SetFocus(); // returns the window that had it
    static CWnd* GetFocus();

    // Mouse capture: while a window holds it, the mouse's input goes to that window wherever the
    // mouse is, in the window's client coordinates (ReleaseCapture ends it). The window that
    // loses it hears WM_CAPTURECHANGED; a window that goes releases it.
    CWnd* SetCapture(); // returns the window that had it
    static CWnd* GetCapture();

    // Dialog items.
    void SetDlgItemText(int id, std::u16string_view text);
    std::u16string GetDlgItemText(int id) const;
    int GetDlgItemText(int id, char16_t* buffer, int maxCount) const;
    void SetDlgItemInt(int id, int value, bool isSigned = true);
    int GetDlgItemInt(int id, bool* translated = nullptr, bool isSigned = true) const;
    void CheckDlgButton(int id, int check);
    int IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const; // 0 when none is checked

    // A message box owned by this window, through the dialog service.
    int MessageBox(std::u16string_view text, std::u16string_view caption = {}, unsigned type = 0);

    // Whether the backend shows tooltips for the window's controls (asking with TTN_NEEDTEXTW).
    void EnableToolTips(bool enable = true) { toolTips_ = enable; }
    bool ToolTipsEnabled() const { return toolTips_; }
    // Files dropped on a window that accepts them arrive as WM_DROPFILES (platform::DropFiles)
    // and reach OnDropFiles.
    void DragAcceptFiles(bool accept = true);
    bool AcceptsDroppedFiles() const { return acceptsFiles_; }

    // Menus of top-level windows.
    virtual CMenu* GetMenu() const { return nullptr; }

    // Something the backend keeps for the window (its widget, say).
    struct Peer {
        virtual ~Peer() = default;
    };
    std::unique_ptr<Peer> peer;

protected:
    // Message handlers. Each default runs the default handling of its message.
    virtual int OnCreate(CREATESTRUCT* cs) { return 0; }
    virtual void OnDestroy() {}
    virtual void PostNcDestroy() {}
    virtual void OnClose();
    virtual void OnTimer(int id) {}
    virtual void OnSize(int type, int cx, int cy) {}
    virtual void OnPaint();
    virtual bool OnEraseBkgnd(CDC* dc) { return false; }
    virtual void OnSetFocus(CWnd* oldWnd) {}
    virtual void OnKillFocus(CWnd* newWnd) {}
    virtual void OnKeyDown(int key, int repeat, unsigned flags) { Default(); }
    virtual void OnKeyUp(int key, int repeat, unsigned flags) { Default(); }
    virtual void OnChar(int ch, int repeat, unsigned flags) { Default(); }
    virtual void OnLButtonDown(unsigned flags, CPoint p) { Default(); }
    virtual void OnLButtonUp(unsigned flags, CPoint p) { Default(); }
    virtual void OnLButtonDblClk(unsigned flags, CPoint p) { Default(); }
    virtual void OnRButtonDown(unsigned flags, CPoint p) { Default(); }
    virtual void OnRButtonUp(unsigned flags, CPoint p) { Default(); }
    virtual void OnMouseMove(unsigned flags, CPoint p) { Default(); }
    // Before a mouse move reaches a window that does not hold the capture: the default shows the
    // arrow, so a window that shows another cursor sets it in its move handler or here.
    virtual bool OnSetCursor(CWnd* wnd, int hitTest, unsigned message);
    // The window lost the mouse capture to wnd (null when it was released).
    virtual void OnCaptureChanged(CWnd* wnd) {}
    // WM_CANCELMODE (platform::CancelModes): the default releases the capture this window holds.
    virtual void OnCancelMode() { Default(); }
    virtual bool OnMouseWheel(unsigned flags, short delta, CPoint p) { return Default() != 0; }
    virtual void OnHScroll(int code, int pos, CWnd* bar) { Default(); }
    virtual void OnVScroll(int code, int pos, CWnd* bar) { Default(); }
    virtual void OnContextMenu(CWnd* wnd, CPoint p) { Default(); }
    virtual void OnDropFiles(const std::vector<std::u16string>& paths) {}
    // F1 (WM_HELP): a top-level window asks the main window for its Help command (ID_HELP);
    // a child passes the request to its parent.
    virtual bool OnHelpInfo();
    // WM_COMMAND: control notifications go to the handler tables with their code; commands
    // without a control (menus, accelerators, posted ones) are first asked for their update
    // state and dropped when disabled.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Dispatches a message to the handlers above and to the tables' message entries.
    virtual bool OnWndMsg(unsigned msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Makes the window exist: registration, parent's child list, OnCreate. For subclasses
    // that build windows their own way (frames, dialogs, controls).
    bool CreateWindowObject(const CREATESTRUCT& cs);
    // The state a control copies from the window it replaces (SubclassDlgItem).
    virtual void TakeStateFrom(CWnd& other) {}
    void NotifyChanged(platform::WindowChange what);
    void NotifyParent(int code); // WM_COMMAND with this control's id and the code

public:
    // Puts this object in place of the child window with the given id of parent, taking over
    // its id, text, style and content; the replaced object is destroyed. For controls that a
    // dialog declares as members of its own classes.
    bool SubclassDlgItem(int id, CWnd* parent);
    // Lets the parent's store release a control it created (used by SubclassDlgItem).
    virtual std::unique_ptr<CWnd> ReleaseOwnedChild(CWnd* child) { return nullptr; }

private:
    void DetachFromParent();
    void Place(const CRect& rect, const CRect& insets, bool repaint);
    friend class CDialog;

    HWND hwnd_;
    int id_ = 0;
    CWnd* parent_ = nullptr;
    CWnd* owner_ = nullptr;
    std::vector<CWnd*> children_;
    std::u16string text_;
    unsigned style_ = 0;
    unsigned exStyle_ = 0;
    int showCommand_ = SW_HIDE;
    CRect rect_; // in the parent's client coordinates (screen for top-level windows)
    CRect insets_; // of the client area inside rect_: left, top, right and bottom widths
    platform::Region update_;
    bool destroying_ = false;
    bool toolTips_ = false;
    bool acceptsFiles_ = false;
    bool hasFont_ = false;
    CFont font_;
    MSG current_; // the message being handled, for Default
};

// Ends the mouse capture, whichever window holds it; false when none did.
bool ReleaseCapture();

// The Windows-style reading of the Shift, Ctrl and Alt keys during input.
short GetKeyState(int virtualKey);
int GetSystemMetrics(int index);
