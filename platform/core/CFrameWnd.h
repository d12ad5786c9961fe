// Frames: the main window and the MDI children that hold views, with command routing, menus,
// accelerators, captions and the static splitter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/CMenu.h"
#include "platform/core/CView.h"
#include "platform/core/Resources.h"

class CMDIChildWnd;

// A frame routes commands to its active view (which passes them to its document), then to
// itself, then to the application. A command that arrives with no control behind it is first
// asked for its update-UI state and refused when disabled. Frames delete themselves when their
// window is destroyed.
class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Loads menu, accelerators and title (the first part of string resourceId) and creates the
    // window; OnCreateClient then makes the views the context asks for.
    virtual bool LoadFrame(int resourceId, unsigned style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    virtual bool OnCreateClient(CREATESTRUCT* cs, CCreateContext* context);
    CView* CreateView(CCreateContext* context, int id = AFX_IDW_PANE_FIRST);

    virtual CView* GetActiveView() const { return activeView_; }
    virtual void SetActiveView(CView* view, bool notify = true);
    virtual CDocument* GetActiveDocument() const;
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // Gives the views their initial update, shows and activates the frame, sets its title.
    virtual void InitialUpdateFrame(CDocument* doc, bool makeVisible);
    virtual void ActivateFrame(int showCommand = -1);
    // With FWS_ADDTOTITLE the caption follows the document's title ("Doc" or, with
    // FWS_PREFIXTITLE on a main window, "Doc - App").
    virtual void OnUpdateFrameTitle(bool addToTitle);
    int GetResourceId() const { return resourceId_; }
    std::u16string m_strTitle;

    CMenu* GetMenu() const override { return menu_.IsCreated() ? &menu_ : nullptr; }
    void SetMenu(CMenu menu) { menu_ = std::move(menu); }
    const std::vector<platform::Accelerator>& Accelerators() const { return accelerators_; }
    void SetAccelerators(std::vector<platform::Accelerator> entries) {
        accelerators_ = std::move(entries);
    }
    // Updates the toolbars' buttons and the like through the update-UI handlers, as the
    // framework does when the loop is idle.
    virtual void OnUpdateCmdUIs();

    bool OnCmdMsg(int id, int code, CmdArgs& args) override;
    bool PreTranslateMessage(MSG* msg) override;

    // The prompt of a command: the first line of its string resource, empty when it has none.
    virtual std::u16string GetMessageString(int id) const;
    // The status bar whose first pane shows prompts and messages: this frame's, else the one of
    // the frame it lies in; null when there is none.
    CWnd* GetMessageBar() const;
    void SetMessageText(std::u16string_view text);

    bool m_bAutoDelete = true;

protected:
    // WM_MENUSELECT (a menu item highlighted, or the menu closed) and WM_SETMESSAGESTRING (a
    // toolbar button under the mouse, or 0 when it left) show a command's prompt in the
    // message bar for as long as it is highlighted.
    bool OnWndMsg(unsigned msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnSetFocus(CWnd* oldWnd) override;
    void PostNcDestroy() override;
    // The frame's accelerator for a key press, or 0.
    int TranslateAccelerator(const MSG& msg) const;

private:
    CView* activeView_ = nullptr;
    mutable CMenu menu_;
    std::vector<platform::Accelerator> accelerators_;
    int resourceId_ = 0;
    CCreateContext* pendingContext_ = nullptr;
    // While a prompt shows: the text it covers, given back when the highlight ends unless
    // the program wrote another message meanwhile.
    void ShowPrompt(int id);
    void EndPrompt();
    bool prompting_ = false;
    std::u16string coveredText_;
    std::u16string shownPrompt_;
};

// The main window of a multiple-document program. Its MDI children are its child frames; the
// active one gets commands before the main frame itself.
class CMDIFrameWnd : public CFrameWnd {
public:
    CMDIChildWnd* MDIGetActive() const;
    void MDIActivate(CMDIChildWnd* child);
    void MDINext();
    const std::vector<CMDIChildWnd*>& MDIChildren() const { return children_; }
    void MDICascade() { arrangement_ = WM_MDICASCADE; }
    void MDITile(int how) {
        arrangement_ = WM_MDITILE;
        tileHow_ = how;
    }
    void MDIIconArrange() { arrangement_ = WM_MDIICONARRANGE; }
    // The last arrangement asked for (WM_MDICASCADE, WM_MDITILE, WM_MDIICONARRANGE), and how
    // many were asked for so far, for the backend that carries each out once.
    unsigned LastArrangement() const { return arrangement_; }
    int ArrangementsAsked() const { return arrangementsAsked_; }

    CView* GetActiveView() const override;
    CDocument* GetActiveDocument() const override;
    CFrameWnd* GetActiveFrame() override;
    bool OnCmdMsg(int id, int code, CmdArgs& args) override;
    void OnUpdateFrameTitle(bool addToTitle) override;

protected:
    bool OnWndMsg(unsigned msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend class CMDIChildWnd;
    void ChildCreated(CMDIChildWnd* child);
    void ChildDestroyed(CMDIChildWnd* child);
    std::vector<CMDIChildWnd*> children_; // most recently active first
    unsigned arrangement_ = 0;
    int arrangementsAsked_ = 0;
    int tileHow_ = 0;
};

class CMDIChildWnd : public CFrameWnd {
public:
    bool LoadFrame(int resourceId, unsigned style = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void ActivateFrame(int showCommand = -1) override;
    bool OnCmdMsg(int id, int code, CmdArgs& args) override;
    void OnUpdateFrameTitle(bool addToTitle) override;
    virtual void OnMDIActivate(bool activate, CWnd* activated, CWnd* deactivated) {}

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
};

// How the children of a tabbed MDI frame show: one tab per window, in groups.
struct CMDITabInfo {
    int m_style = 0;                      // the tab style (4: the rounded, coloured tabs)
    bool m_bActiveTabCloseButton = false; // the active tab carries a close button
    bool m_bTabCloseButton = false;       // every tab carries one
    bool m_bDocumentMenu = false;         // a menu of all the windows beside the tabs
    bool m_bTabIcons = false;
    bool m_bAutoColor = false;
};

// The framework's "Ex" frames add docking panes, tabbed windows and visual styles on screen;
// the core keeps their settings for the backend.
class CMDIFrameWndEx : public CMDIFrameWnd {
public:
    void EnableMDITabbedGroups(bool enable, const CMDITabInfo& info) {
        tabbed_ = enable;
        tabInfo_ = info;
        NotifyChanged(platform::WindowChange::Style);
    }
    bool AreMDITabs() const { return tabbed_; }
    const CMDITabInfo& GetMDITabInfo() const { return tabInfo_; }

private:
    bool tabbed_ = false;
    CMDITabInfo tabInfo_;
};
class CMDIChildWndEx : public CMDIChildWnd {};
class CFrameWndEx : public CFrameWnd {};

// A static splitter: a grid of panes, each a view, sized by ideal and minimum heights, with a
// bar between neighbouring rows and columns that the user drags to share the room anew.
class CSplitterWnd : public CWnd {
private:
    struct Info {
        int ideal = 0;
        int minimum = 0;
        int current = 0;
    };

public:
    // The width of the bar between two rows or two columns, in pixels.
    static constexpr int kBarSize = 6;

    bool CreateStatic(CWnd* parent, int rows, int cols, unsigned style = WS_CHILD | WS_VISIBLE,
                      int id = AFX_IDW_PANE_FIRST);
    bool CreateView(int row, int col, std::function<CView*()> newView, CSize initialSize,
                    CCreateContext* context);
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    int GetRowCount() const { return rows_; }
    int GetColumnCount() const { return cols_; }
    // Setting gives the ideal size; getting gives the size the last layout gave.
    void SetRowInfo(int row, int ideal, int minimum) { SetInfo(rowInfo_, row, ideal, minimum); }
    void GetRowInfo(int row, int& current, int& minimum) const {
        GetInfo(rowInfo_, row, current, minimum);
    }
    void SetColumnInfo(int col, int ideal, int minimum) { SetInfo(colInfo_, col, ideal, minimum); }
    void GetColumnInfo(int col, int& current, int& minimum) const {
        GetInfo(colInfo_, col, current, minimum);
    }
    // Places the panes: rows and columns get their ideal sizes in order, each but the last
    // followed by a bar, the last takes what is left; a pane below its minimum size gets none.
    virtual void RecalcLayout();
    // The bar under a client point: the row or column before it, -1 for none.
    int RowBarAt(CPoint p) const;
    int ColumnBarAt(CPoint p) const;
    bool Tracking() const { return tracking_.index >= 0; }

protected:
    void OnSize(int type, int cx, int cy) override { RecalcLayout(); }
    void OnPaint() override;
    void OnLButtonDown(unsigned flags, CPoint p) override;
    void OnMouseMove(unsigned flags, CPoint p) override;
    void OnLButtonUp(unsigned flags, CPoint p) override;
    void OnCaptureChanged(CWnd* wnd) override;

private:
    static void SetInfo(std::vector<Info>& infos, int index, int ideal, int minimum);
    static void GetInfo(const std::vector<Info>& infos, int index, int& current, int& minimum);
    static int BarAt(const std::vector<Info>& infos, int at);
    void ShowBarCursor() const;
    // A bar being dragged: the rows or the columns, the one before it, and how far into the
    // bar it was taken.
    struct Tracking {
        bool rows = true;
        int index = -1;
        int grab = 0;
    } tracking_;
    int rows_ = 0;
    int cols_ = 0;
    std::vector<Info> rowInfo_;
    std::vector<Info> colInfo_;
};
