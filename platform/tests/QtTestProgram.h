// A small program made of the core's classes for the Qt backend's tests: a main frame with a
// menu, a toolbar, a status bar and a docking pane from the resource table, MDI child windows
// whose scrolling view draws a picture, and a dialog template with every kind of control.
#pragma once

#include <string>

#include "platform/core/CControlBars.h"
#include "platform/core/CDC.h"
#include "platform/core/CDialog.h"
#include "platform/core/CDocTemplate.h"
#include "platform/core/CDocument.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CWinApp.h"
#include "platform/core/Controls.h"
#include "platform/core/Resources.h"

namespace qtprogram {

// Commands, resources and controls.
inline constexpr int kMainResource = 101;
inline constexpr int kChildResource = 102;
inline constexpr int kOptionsDialog = 200;
inline constexpr int kPaneDialog = 300;
inline constexpr int kOpenOptions = 32771;
inline constexpr int kShowPane = 32772;
inline constexpr int kStatusPane = 32773;
inline constexpr int kPaneId = 1001;
inline constexpr int kGoalsDialog = 210;
inline constexpr int kGoals = 1030, kSwatch = 1031;
// kRed to kBlue must stay consecutive: the options dialog sets and reads its radio buttons as the
// range from 1013 to 1015.
inline constexpr int kName = 1010, kCount = 1011, kGrid = 1012, kRed = 1013, kGreen = 1014,
                     kBlue = 1015, kItems = 1016, kKind = 1017, kNotes = 1018, kPaneList = 1020,
                     kPaneButton = 1021;

inline void RegisterResources() {
    using platform::ControlKind;
    using platform::ControlTemplate;
    using M = platform::MenuItemTemplate;
    // The registry is shared by the whole process, so it is emptied first; each App that starts
    // registers the same set afresh. The title, menu, accelerators and toolbar all use
    // kMainResource, because LoadFrame takes a single id for them.
    auto& r = platform::Resources();
    r.Clear();
    r.AddString(kMainResource, u"Test Program");
    // Fields are separated by newlines: the window title is left empty, then come the document's
    // name and the name for a new file.
    r.AddString(kChildResource, u"\nPicture\nPicture");
    // The part before the newline is the status bar's prompt, the part after it the toolbar
    // button's tip.
    r.AddString(ID_FILE_NEW, u"Create a new picture\nNew");
    r.AddString(ID_FILE_OPEN, u"Open a picture\nOpen");
    r.AddString(kOpenOptions, u"Change the options\nOptions");
    r.AddMenu(
        {kMainResource,
         {M::Popup(u"&File", {M::Item(u"&New\tCtrl+N", ID_FILE_NEW),
                              M::Item(u"&Open...\tCtrl+O", ID_FILE_OPEN),
                              M::Item(u"&Save\tCtrl+S", ID_FILE_SAVE), M::Separator(),
                              M::Item(u"E&xit", ID_APP_EXIT)}),
          M::Popup(u"&Edit",
                   {M::Item(u"&Undo\tCtrl+Z", ID_EDIT_UNDO), M::Separator(),
                    M::Item(u"Cu&t\tCtrl+X", ID_EDIT_CUT), M::Item(u"&Copy\tCtrl+C", ID_EDIT_COPY),
                    M::Item(u"&Paste\tCtrl+V", ID_EDIT_PASTE)}),
          M::Popup(u"&View", {M::Item(u"&Options...", kOpenOptions), M::Item(u"&Pane", kShowPane)}),
          M::Popup(u"&Window", {M::Item(u"&Cascade", ID_WINDOW_CASCADE),
                                M::Item(u"&Tile", ID_WINDOW_TILE_HORZ)}),
          M::Popup(u"&Help", {M::Item(u"&About Test Program...", ID_APP_ABOUT)})}});
    // Ctrl+N is the one shortcut in this table; the other keys named in the menu are part of the
    // items' text.
    r.AddAccelerators({kMainResource, {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW}}});
    // A zero stands for a separator between groups of buttons.
    r.AddToolbar(
        {kMainResource,
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, kOpenOptions, kShowPane, 0, ID_HELP_FINDER}});
    // The order of the controls matters. WS_GROUP on kRed opens the radio group and WS_GROUP on
    // the "Items:" label closes it, so just the three colours exclude one another. Labels carry -1
    // because no code looks them up. ES_WANTRETURN lets Enter start a new line in the notes
    // instead of pressing the default OK button.
    r.AddDialog({kOptionsDialog,
                 u"Options",
                 {ControlTemplate(-1, ControlKind::Static, u"&Name:"),
                  ControlTemplate(kName, ControlKind::Edit),
                  ControlTemplate(-1, ControlKind::Static, u"&Count:"),
                  ControlTemplate(kCount, ControlKind::Edit, {}, ES_NUMBER),
                  ControlTemplate(kGrid, ControlKind::CheckBox, u"Show the &grid"),
                  ControlTemplate(-1, ControlKind::GroupBox, u"Colour"),
                  ControlTemplate(kRed, ControlKind::RadioButton, u"&Red", WS_GROUP),
                  ControlTemplate(kGreen, ControlKind::RadioButton, u"Gr&een"),
                  ControlTemplate(kBlue, ControlKind::RadioButton, u"&Blue"),
                  ControlTemplate(-1, ControlKind::Static, u"Items:", WS_GROUP),
                  ControlTemplate(kItems, ControlKind::ListBox, {}, LBS_NOTIFY),
                  ControlTemplate(-1, ControlKind::Static, u"&Kind:"),
                  ControlTemplate(kKind, ControlKind::ComboBox, {}, CBS_DROPDOWNLIST),
                  ControlTemplate(-1, ControlKind::Static, u"Notes:"),
                  ControlTemplate(kNotes, ControlKind::Edit, {},
                                  ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL),
                  ControlTemplate(IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON),
                  ControlTemplate(IDCANCEL, ControlKind::PushButton, u"Cancel")}});
    // The custom control names the window class "Swatch", which App::InitInstance registers; a
    // program that shows this dialog without App has to register that class first.
    r.AddDialog({kGoalsDialog,
                 u"Goals",
                 {ControlTemplate(-1, ControlKind::Static, u"Goals:"),
                  ControlTemplate(kGoals, ControlKind::TreeView, {},
                                  TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT),
                  ControlTemplate(-1, ControlKind::Static, u"Colour:"),
                  ControlTemplate(kSwatch, ControlKind::Custom, {}, 0, false, u"Swatch"),
                  ControlTemplate(IDOK, ControlKind::PushButton, u"OK")}});
    // The template of MainFrame's docking pane. No dialog class goes with it, so the frame fills
    // the list itself after creating the pane.
    r.AddDialog({kPaneDialog,
                 u"Helper",
                 {ControlTemplate(-1, ControlKind::Static, u"Things to do:"),
                  ControlTemplate(kPaneList, ControlKind::ListBox, {}, LBS_NOTIFY),
                  ControlTemplate(kPaneButton, ControlKind::PushButton, u"Do it")}});
}

// The options dialog: members shown in its controls at the start and read back on OK.
class OptionsDialog : public CDialog {
public:
    OptionsDialog() : CDialog(kOptionsDialog) {}
    std::u16string name = u"Base case";
    int count = 3;
    bool grid = true;
    // Holds the id of the checked radio button, not an index or a colour value.
    int colour = kGreen;
    std::vector<std::u16string> items{u"Cost", u"Safety", u"Comfort"};
    // An index into items, so the dialog opens with "Safety" selected; kind indexes kinds in the
    // same way.
    int item = 1;
    std::vector<std::u16string> kinds{u"Linear", u"Exponential", u"Piecewise"};
    int kind = 0;
    std::u16string notes = u"first line\r\nsecond line";
    int selectionChanges = 0;
    CRect sizeAtInit; // the window's rectangle as the dialog's initialisation saw it

    // Puts the members into the controls. The base is called last, when the controls already hold
    // their values.
    bool OnInitDialog() override {
        // Centre on the screen, as the program's dialogs do.
        GetWindowRect(&sizeAtInit);
        // Half of the space left over goes on each side: on a screen 800 wide, a dialog 300 wide
        // starts at x = 250. sizeAtInit keeps the rectangle from before this move.
        int w = sizeAtInit.Width(), h = sizeAtInit.Height();
        MoveWindow((GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2,
                   w, h);
        SetDlgItemText(kName, name);
        SetDlgItemInt(kCount, count);
        CheckDlgButton(kGrid, grid ? BST_CHECKED : BST_UNCHECKED);
        CheckRadioButton(kRed, kBlue, colour);
        auto* list = GetDlgItemAs<CListBox>(kItems);
        for (const auto& text : items)
            list->AddString(text);
        // The strings have to be in the list before one can be selected by index; the combo box
        // below follows the same order.
        list->SetCurSel(item);
        auto* combo = GetDlgItemAs<CComboBox>(kKind);
        for (const auto& text : kinds)
            combo->AddString(text);
        combo->SetCurSel(kind);
        SetDlgItemText(kNotes, notes);
        // Turns on the requests for tip text that OnToolTip answers.
        EnableToolTips(true);
        return CDialog::OnInitDialog();
    }
    // The controls are read before the base ends the dialog. Cancel does not come through here, so
    // it leaves the members as they were.
    void OnOK() override {
        name = GetDlgItemText(kName);
        count = GetDlgItemInt(kCount);
        grid = IsDlgButtonChecked(kGrid) == BST_CHECKED;
        colour = GetCheckedRadioButton(kRed, kBlue);
        // An index again; with nothing selected, GetCurSel gives -1 and the member takes that
        // value.
        item = GetDlgItemAs<CListBox>(kItems)->GetCurSel();
        kind = GetDlgItemAs<CComboBox>(kKind)->GetCurSel();
        notes = GetDlgItemText(kNotes);
        CDialog::OnOK();
    }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        // Built once, on the first call, and chained to the base's map, so that whatever is not
        // listed here still reaches CDialog. Tip requests are mapped under id 0, the id a tooltip
        // control sends.
        static const M map(CDialog::GetCommandMap(),
                           {M::OnControl(LBN_SELCHANGE, kItems, &OptionsDialog::OnItemChanged),
                            M::OnNotify(TTN_NEEDTEXTW, 0, &OptionsDialog::OnToolTip)});
        return map;
    }

private:
    void OnItemChanged() { ++selectionChanges; }
    // The cast holds because the map sends nothing but TTN_NEEDTEXTW here. Only the name field
    // gets a text; a tool that is no window, or any other control, returns early with the
    // structure untouched.
    void OnToolTip(NMHDR* header, LRESULT*) {
        auto* info = reinterpret_cast<NMTTDISPTEXTW*>(header);
        CWnd* tool = (info->uFlags & TTF_IDISHWND) ? CWnd::FromHandle(header->hwndFrom) : nullptr;
        if (!tool || tool->GetDlgCtrlID() != kName) return;
        std::u16string_view tip = u"The name of the case";
        std::copy(tip.begin(), tip.end(), info->szText);
    }
};

// A control the program draws itself: a plain area of colour.
class Swatch : public CWnd {
protected:
    void OnPaint() override {
        // A paint DC is needed here rather than a plain client DC: it marks the area as painted,
        // and without that Windows would keep asking for a repaint.
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, RGB(200, 0, 0));
    }
};

// A tree of goals and a swatch.
class GoalsDialog : public CDialog {
public:
    GoalsDialog() : CDialog(kGoalsDialog) {}
    int selections = 0;
    std::u16string chosen;
    bool OnInitDialog() override {
        auto* tree = GetDlgItemAs<CTreeCtrl>(kGoals);
        // Each child needs its parent's handle, so the root goes in first. It is expanded once it
        // has children to show, and "Cost" is selected last; OK on an untouched tree therefore
        // gives "Cost" as the chosen goal.
        HTREEITEM root = tree->InsertItem(u"Overall");
        HTREEITEM cost = tree->InsertItem(u"Cost", root);
        tree->InsertItem(u"Safety", root);
        tree->Expand(root, TVE_EXPAND);
        tree->SelectItem(cost);
        return CDialog::OnInitDialog();
    }
    void OnOK() override {
        auto* tree = GetDlgItemAs<CTreeCtrl>(kGoals);
        // The text is fetched while the tree still exists, before the base ends the dialog.
        chosen = tree->GetItemText(tree->GetSelectedItem());
        CDialog::OnOK();
    }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        static const M map(CDialog::GetCommandMap(),
                           {M::OnNotify(TVN_SELCHANGED, kGoals, &GoalsDialog::OnSelected)});
        return map;
    }

private:
    // Counts the notifications that arrive, without asking whether the user or the program moved
    // the selection.
    void OnSelected(NMHDR*, LRESULT*) { ++selections; }
};

// Adds nothing to CDocument; it gives the document template a type to create.
class Doc : public CDocument {};

// Draws a grid of coloured boxes with labels; large enough to scroll. Keeps the input it got.
class PictureView : public CScrollView {
public:
    std::u16string typed;
    // Points are kept as the handler receives them, with no scroll offset added.
    std::vector<CPoint> clicks;
    void OnChar(int ch, int, unsigned) override { typed.push_back(static_cast<char16_t>(ch)); }
    void OnLButtonDown(unsigned, CPoint p) override { clicks.push_back(p); }

    void OnInitialUpdate() override {
        // Set before the base's initial update, so that the first layout already knows the
        // scrolling extent. The size matches the white area that OnDraw fills; change both
        // together.
        SetScrollSizes(MM_TEXT, CSize(900, 700));
        CScrollView::OnInitialUpdate();
    }
    void OnDraw(CDC* dc) override {
        ++draws;
        dc->FillSolidRect(CRect(0, 0, 900, 700), RGB(255, 255, 255));
        CFont font;
        LOGFONT lf;
        lf.lfHeight = -14;
        lf.lfFaceName = u"Arial";
        font.CreateFontIndirect(&lf);
        // The previous font is kept and selected again at the end, because the DC must not be left
        // holding a font that goes out of scope. The brushes in the loop are handled likewise.
        CFont old = dc->SelectObject(font);
        // Boxes are 120 wide and start every 140, which leaves gaps of 20. The last one, i = 5,
        // runs from 720 to 840, inside the 900 of the scroll size, with the colour RGB(200, 120,
        // 55) and the label "Alternative F".
        for (int i = 0; i < 6; ++i) {
            CBrush brush(RGB(40 * i, 120, 255 - 40 * i));
            CBrush previous = dc->SelectObject(brush);
            dc->Rectangle(20 + 140 * i, 40, 140 + 140 * i, 160);
            dc->SelectObject(previous);
            dc->TextOut(24 + 140 * i, 170, u"Alternative " + std::u16string(1, char16_t(u'A' + i)));
        }
        dc->SelectObject(old);
    }
    int draws = 0;
};

class ChildFrame : public CMDIChildWndEx {};

class MainFrame : public CMDIFrameWndEx {
public:
    CMFCMenuBar menuBar;
    CMFCToolBar toolBar;
    CMFCStatusBar statusBar;
    CPaneDialog pane;
    int optionsOpened = 0;
    int aboutShown = 0;

    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        // Entries here take precedence over the base's. The last one is no command: it supplies
        // the status pane's text whenever the pane is updated.
        static const M map(CMDIFrameWndEx::GetCommandMap(),
                           {M::On(ID_WINDOW_CASCADE, &MainFrame::OnCascade),
                            M::On(ID_WINDOW_TILE_HORZ, &MainFrame::OnTile),
                            M::On(kShowPane, &MainFrame::OnShowPane),
                            M::On(ID_APP_ABOUT, &MainFrame::OnAbout),
                            M::OnUpdate(kStatusPane, &MainFrame::OnUpdateStatus)});
        return map;
    }

protected:
    // The base goes first because the bars need the frame's window as their parent. Returning -1
    // from any step gives up the creation, which makes LoadFrame, and with it InitInstance, fail.
    int OnCreate(CREATESTRUCT* cs) override {
        if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
        if (!menuBar.Create(this)) return -1;
        CMenu menu;
        menu.LoadMenu(kMainResource);
        menuBar.CreateFromMenu(menu, true, true);
        if (!toolBar.Create(this) || !toolBar.LoadToolBar(kMainResource)) return -1;
        toolBar.SetWindowText(u"Standard");
        if (!statusBar.Create(this)) return -1;
        // The order of this array fixes the indexes used below: 0 is the stretching message area,
        // 1 the pane that OnUpdateStatus fills.
        const int panes[] = {ID_SEPARATOR, kStatusPane};
        statusBar.SetIndicators(panes, 2);
        statusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH, 0);
        statusBar.SetPaneInfo(1, kStatusPane, SBPS_STRETCH, 300);
        statusBar.SetPaneText(0, u"Ready");
        if (!pane.Create(u"Helper", this, true, kPaneDialog, WS_CHILD | CBRS_LEFT, kPaneId))
            return -1;
        // The list comes from the pane's template, so it can be looked up only after pane.Create
        // has succeeded.
        if (auto* list = pane.GetDlgItemAs<CListBox>(kPaneList)) {
            list->AddString(u"Build the hierarchy");
            list->AddString(u"Enter the levels");
            list->AddString(u"Assess the weights");
        }
        // The last argument keeps the pane from being activated, so it does not take the focus as
        // the program starts.
        pane.ShowPane(true, false, false);
        return 0;
    }

private:
    // The frame sends these messages to itself, leaving the arranging of the children to its base
    // class.
    void OnCascade() { SendMessage(WM_MDICASCADE); }
    void OnTile() { SendMessage(WM_MDITILE, MDITILE_HORIZONTAL); }
    // Toggles: the same command hides a visible pane and shows a hidden one.
    void OnShowPane() { pane.ShowPane(!pane.IsVisible(), false, false); }
    void OnAbout() {
        // Counted before the message box, which blocks until it is answered, so the count is
        // already right while the box is up.
        ++aboutShown;
        AfxMessageBox(u"Test Program 1.0", MB_OK | MB_ICONINFORMATION);
    }
    void OnUpdateStatus(CCmdUI* ui) { ui->SetText(u"PS: Base case"); }
};

class App : public CWinAppEx {
public:
    App() : CWinAppEx(u"Test Program") {}
    // Owned here; AddDocTemplate gets a plain pointer, so the template has to live as long as the
    // application uses it.
    std::unique_ptr<CMultiDocTemplate> pictures;
    MainFrame* frame = nullptr;

    bool InitInstance() override {
        // The order matters: the frame loads its menu and bars from the resources, and the first
        // picture needs both the template and a main frame to open in. m_pMainWnd is set only
        // after the frame has loaded, so after a failed load it does not point to this frame.
        RegisterResources();
        platform::RegisterControlClass(u"Swatch", [] { return std::make_unique<Swatch>(); });
        pictures =
            CDocTemplate::Make<Doc, ChildFrame, PictureView, CMultiDocTemplate>(kChildResource);
        AddDocTemplate(pictures.get());
        frame = new MainFrame;
        if (!frame->LoadFrame(kMainResource)) return false;
        m_pMainWnd = frame;
        // An empty path opens a new document, so the program starts with one picture window.
        return pictures->OpenDocumentFile({}) != nullptr;
    }

    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        static const M map(CWinAppEx::GetCommandMap(), {M::On(ID_FILE_NEW, &App::OnNew)});
        return map;
    }
    // Takes the place of the base's handling of ID_FILE_NEW and opens another picture directly
    // from the one template.
    void OnNew() { pictures->OpenDocumentFile({}); }
};

} // namespace qtprogram
