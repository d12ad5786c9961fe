// The frame's bars and panes: toolbar, status bar, menu bar, docking panes and panes made
// from dialog templates. The core keeps their contents and states; a backend draws them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/CDialog.h"
#include "platform/core/CMenu.h"

class CFrameWnd;

inline constexpr unsigned CBRS_ALIGN_LEFT = 0x1000;
inline constexpr unsigned CBRS_ALIGN_TOP = 0x2000;
inline constexpr unsigned CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr unsigned CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr unsigned CBRS_ALIGN_ANY = 0xF000;
inline constexpr unsigned CBRS_LEFT = 0x1400;
inline constexpr unsigned CBRS_TOP = 0x2800;
inline constexpr unsigned CBRS_RIGHT = 0x4100;
inline constexpr unsigned CBRS_BOTTOM = 0x8200;
inline constexpr unsigned CBRS_TOOLTIPS = 0x0010;
inline constexpr unsigned CBRS_FLYBY = 0x0020;
inline constexpr unsigned CBRS_SIZE_DYNAMIC = 0x0040;
inline constexpr unsigned CBRS_GRIPPER = 0x00400000;
inline constexpr unsigned SBPS_NORMAL = 0x0000;
inline constexpr unsigned SBPS_NOBORDERS = 0x0100;
inline constexpr unsigned SBPS_STRETCH = 0x08000000;
inline constexpr int ID_SEPARATOR = 0;

// A window of a frame whose items take their state from update-UI handlers.
class CControlBar : public CWnd {
public:
    virtual void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) {}
    void EnableDocking(unsigned alignment) { dockAlignment_ = alignment; }
    unsigned GetEnabledAlignment() const { return dockAlignment_; }
    void SetDockSide(unsigned side) { dockSide_ = side; }
    unsigned GetDockSide() const { return dockSide_; }

private:
    unsigned dockAlignment_ = 0;
    unsigned dockSide_ = 0;
};

class CMFCToolBar : public CControlBar {
public:
    struct Button {
        int id = 0; // 0: separator
        bool visible = true;
        bool enabled = true;
        int check = 0;
    };
    bool Create(CWnd* parent, unsigned style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                int id = AFX_IDW_TOOLBAR);
    bool LoadToolBar(int resourceId); // false when the resource does not exist
    int GetResourceId() const { return resourceId_; } // the toolbar loaded last
    int GetCount() const { return static_cast<int>(buttons_.size()); }
    int GetItemID(int index) const;
    int CommandToIndex(int id) const; // -1 when absent
    void SetButtonVisible(int index, bool visible);
    bool IsButtonVisible(int index) const;
    bool IsButtonEnabled(int index) const;
    int GetButtonCheck(int index) const;
    // The command ids of the visible buttons, separators left out.
    std::vector<int> VisibleCommands() const;
    const std::vector<Button>& Buttons() const { return buttons_; }
    // The sets of buttons (command ids) the bar comes to show, as the program shows one set or
    // another: the bar keeps as many rows as the largest of them needs at its width, whichever
    // shows, so that the windows below it stay where they are when another set shows.
    void SetButtonSets(std::vector<std::vector<int>> sets);
    const std::vector<std::vector<int>>& ButtonSets() const { return sets_; }
    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) override;

private:
    std::vector<Button> buttons_;
    std::vector<std::vector<int>> sets_;
    int resourceId_ = 0;
};

class CMFCStatusBar : public CControlBar {
public:
    struct Pane {
        int id = ID_SEPARATOR;
        unsigned style = SBPS_NORMAL;
        int width = 0;
        std::u16string text;
        bool enabled = true;
    };
    bool Create(CWnd* parent, unsigned style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                int id = AFX_IDW_STATUS_BAR);
    bool SetIndicators(const int* ids, int count);
    int GetCount() const { return static_cast<int>(panes_.size()); }
    void SetPaneInfo(int index, int id, unsigned style, int width);
    void GetPaneInfo(int index, int& id, unsigned& style, int& width) const;
    bool SetPaneText(int index, std::u16string_view text, bool update = true);
    std::u16string GetPaneText(int index) const;
    void SetPaneWidth(int index, int width);
    // Panes with a command id take their text and state from update-UI handlers.
    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) override;

private:
    std::vector<Pane> panes_;
};

class CMFCMenuBar : public CControlBar {
public:
    bool Create(CWnd* parent, unsigned style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                int id = AFX_IDW_MENUBAR);
    void CreateFromMenu(const CMenu& menu, bool isDefault = false, bool forceUpdate = false);
    CMenu* GetMenu() const override { return const_cast<CMenu*>(&menu_); }
    // The texts of the top-level popups, in order.
    std::vector<std::u16string> PopupTitles() const;

private:
    CMenu menu_;
};

// A pane that docks on a side of the frame and is shown or hidden as a whole.
class CDockablePane : public CControlBar {
public:
    bool Create(std::u16string_view caption, CWnd* parent, const CRect& rect, bool hasGripper,
                int id, unsigned style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT);
    // Panes that fill or store when shown or hidden override it and call the base first.
    virtual void ShowPane(bool show, bool delay, bool activate);
    bool IsVisible() const { return IsWindowVisible(); }
    bool HasGripper() const { return gripper_; }
    // A pane with a close button of its own: pressing it hides the pane (ShowPane).
    void SetCloseButton(bool has) { closeButton_ = has; }
    bool HasCloseButton() const { return closeButton_; }
    void OnPressCloseButton();

protected:
    bool gripper_ = false;
    bool closeButton_ = false;
};

// A docking pane whose contents come from a dialog template. Commands of its controls go to
// its own handlers first, then to the frame that owns it.
class CPaneDialog : public CDockablePane {
public:
    ~CPaneDialog() override;
    bool Create(std::u16string_view caption, CWnd* parent, bool hasGripper, int templateId,
                unsigned style, int id);
    virtual bool OnInitDialog() { return true; }
    int GetTemplateId() const { return templateId_; }
    bool OnCmdMsg(int id, int code, CmdArgs& args) override;
    bool PreTranslateMessage(MSG* msg) override;
    bool ClickButton(int id);

protected:
    std::unique_ptr<CWnd> ReleaseOwnedChild(CWnd* child) override;
    void PostNcDestroy() override { controls_.Clear(); }

private:
    int templateId_ = 0;
    platform::ControlStore controls_;
};
