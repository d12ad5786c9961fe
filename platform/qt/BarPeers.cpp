// Peers of a frame's bars and panes: the toolbar, the status bar, the menu bar, and the docking
// panes (those made from a dialog template lay it out like a dialog).
#include <algorithm>

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/core/CControlBars.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Resources.h"
#include "platform/qt/ButtonRows.h"
#include "platform/qt/MenuBuilder.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/qt/TemplateForm.h"

namespace platform::qt {

namespace {

// The tooltip of a command: the second line of its string resource, else the menu text.
QString ToolTip(int id, const CWnd& bar) {
    std::u16string text = LoadResString(id);
    auto newline = text.find(u'\n');
    // A resource "Open a document\nOpen" gives "Open"; a text without a line break is used whole.
    if (newline != std::u16string::npos) return ToQString(text.substr(newline + 1));
    if (!text.empty()) return ToQString(text);
    if (CFrameWnd* frame = bar.GetParentFrame())
        if (CMenu* menu = frame->GetMenu()) {
            std::u16string item = menu->GetMenuString(id, MF_BYCOMMAND);
            // The shortcut after the tab is cut off first: "&Open\tCtrl+O" leaves "&Open". Without
            // a tab, find gives npos and the whole text is kept.
            if (!item.empty()) return ToQString(WithoutMnemonics(item.substr(0, item.find(u'\t'))));
        }
    // A button without a picture shows its tip: it is never blank.
    return QString::number(id);
}

// Shows a button's prompt in the frame's message bar while the mouse is over the button.
class ButtonPrompt : public QObject {
public:
    // The button is the parent, so Qt deletes this object with it and nobody else has to keep or
    // free it. The target is held as a handle and looked up at each message, since the frame may
    // go before the button.
    ButtonPrompt(QWidget* button, HWND target, int id) : QObject(button), target_(target), id_(id) {
        button->installEventFilter(this);
    }
    // A button taken away under the mouse (the toolbar rebuilt) ends its prompt too.
    ~ButtonPrompt() override {
        // Only a prompt still up is ended, so deleting other buttons does not wipe a message that
        // is not theirs.
        if (showing_) Send(0);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter) {
            showing_ = true;
            Send(id_);
        } else if (showing_ && (event->type() == QEvent::Leave || event->type() == QEvent::Hide)) {
            showing_ = false;
            Send(0);
        }
        // The event is only watched: false lets the button handle it as usual.
        return false;
    }

private:
    void Send(int id) const {
        if (CWnd* frame = CWnd::FromHandle(target_))
            frame->SendMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(id), 0);
    }
    HWND target_;
    int id_;
    bool showing_ = false;
};

// The standard commands have the usual pictures.
QIcon StandardIcon(int id, QStyle* style) {
    switch (id) {
    case ID_FILE_NEW:
        return style->standardIcon(QStyle::SP_FileIcon);
    case ID_FILE_OPEN:
        return style->standardIcon(QStyle::SP_DialogOpenButton);
    case ID_FILE_SAVE:
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    case ID_HELP_FINDER:
    case ID_HELP:
    case ID_DEFAULT_HELP:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case ID_CONTEXT_HELP:
        return style->standardIcon(QStyle::SP_TitleBarContextHelpButton);
    default:
        return {};
    }
}

// Pictures from the toolbar's bitmap resource: one image per button, side by side, with the
// light grey of classic toolbar bitmaps showing through.
std::vector<QIcon> StripIcons(int resourceId, int buttons) {
    const Image* strip = Resources().FindBitmap(resourceId);
    std::vector<QIcon> icons;
    // Without these checks a count of zero would divide by zero, and a strip narrower than its
    // count would give pictures of width 0. An empty result makes Build turn to the standard
    // icons.
    if (!strip || buttons <= 0 || strip->width < buttons) return icons;
    // Integer division: a strip 50 wide for 3 buttons gives pictures 16 wide, and its last 2
    // columns are not used.
    int w = strip->width / buttons, h = strip->height;
    for (int b = 0; b < buttons; ++b) {
        QImage image(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                COLORREF c = strip->At(b * w + x, y);
                // The value 0 has alpha 0 and is fully transparent, while qRgb sets alpha to 255.
                // The match is exact, so a grey one step off stays opaque.
                image.setPixel(
                    x, y,
                    c == RGB(192, 192, 192) ? 0u : qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        icons.emplace_back(QPixmap::fromImage(image));
    }
    return icons;
}

void PostCommand(HWND target, int id) {
    // Posted, not sent: the command runs from the message queue after the click's own handling has
    // returned, so a command that rebuilds the bar does not delete the action while it is still
    // signalling.
    if (CWnd* wnd = CWnd::FromHandle(target)) wnd->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

HWND CommandTarget(const CWnd& bar) {
    CWnd* owner = bar.GetOwner();
    return owner ? owner->GetSafeHwnd() : HWND{};
}

// Keeps a QToolBar in step with the program's bar. Refresh rebuilds the buttons only when their
// ids or the bitmap resource change; otherwise it just carries over visibility, enabling and check
// marks. The lists ids_ and items_ run parallel to the bar's buttons, separators included, and
// Refresh pairs them by index.
class ToolbarPeer : public QtPeer {
public:
    ToolbarPeer(QtWindowHost& host, CMFCToolBar& bar) : QtPeer(host, bar.GetSafeHwnd()) {
        bar_ = new QToolBar;
        bar_->setMovable(true);
        bar_->setIconSize(QSize(16, 16));
        bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar_->setObjectName(QStringLiteral("toolbar%1").arg(bar.GetDlgCtrlID()));
        // The buttons wrap into a second row rather than hide behind the bar's extension.
        rows_ = new ButtonRows(bar_);
        bar_->addWidget(rows_);
        SetWidget(bar_, false);
    }
    bool DefaultInput(CWnd&, const MSG&) override { return true; }
    void Sync(CWnd& wnd, WindowChange what) override {
        if (what == WindowChange::Text)
            bar_->setWindowTitle(ToQString(wnd.GetWindowText()));
        else if (what == WindowChange::Geometry)
            return;
        else
            QtPeer::Sync(wnd, what);
    }

    void Refresh(CWnd& wnd) override {
        auto* bar = dynamic_cast<CMFCToolBar*>(&wnd);
        if (!bar || !bar_) return;
        std::vector<int> ids;
        for (const auto& b : bar->Buttons())
            ids.push_back(b.id);
        // The ids are compared in order, so moving a button rebuilds the bar as well as adding or
        // removing one.
        if (ids != ids_ || bar->GetResourceId() != resourceId_) {
            resourceId_ = bar->GetResourceId();
            Build(*bar, ids);
        }
        const auto& buttons = bar->Buttons();
        // Separators between hidden groups would pile up: one shows only after a shown button.
        bool shownBefore = false;
        for (std::size_t i = 0; i < buttons.size() && i < items_.size(); ++i) {
            const Item& item = items_[i];
            // The pointers turn null when Qt deletes the objects. A lost widget is skipped here,
            // before a missing action is taken to mean a separator.
            if (!item.widget) continue;
            if (!item.action) {
                // With a shown button, a separator, a hidden button, a separator and a shown
                // button, the first separator shows and clears the flag, so the second stays
                // hidden.
                item.widget->setVisible(shownBefore);
                shownBefore = false;
                continue;
            }
            QAction* a = item.action;
            a->setVisible(buttons[i].visible);
            a->setEnabled(buttons[i].enabled);
            // Once checkable, a button stays so: when its check returns to 0 it is unchecked but
            // keeps its kind. This comes before setChecked, which has no effect on an action that
            // is not checkable.
            a->setCheckable(buttons[i].check != 0 || a->isCheckable());
            a->setChecked(buttons[i].check != 0);
            item.widget->setVisible(buttons[i].visible);
            shownBefore = shownBefore || buttons[i].visible;
        }
        // Done last, so that the rows are laid out with the visibility just set.
        rows_->SetSets(SetsOf(*bar));
        rows_->Relayout();
    }

private:
    // A button with its action, or a separator (no action).
    struct Item {
        QPointer<QAction> action;
        QPointer<QWidget> widget;
    };

    // The bar's sets of buttons as the rows take them: whether each of its items is in a set.
    static std::vector<std::vector<bool>> SetsOf(const CMFCToolBar& bar) {
        std::vector<std::vector<bool>> sets;
        for (const std::vector<int>& ids : bar.ButtonSets()) {
            std::vector<bool> in;
            // Separators have id 0 and belong to no set, but still take a place so that the
            // indexes match the bar's. Buttons 10, 0, 11, 12 with the set {11, 12} give false,
            // false, true, true.
            for (const CMFCToolBar::Button& b : bar.Buttons())
                in.push_back(b.id != 0 && std::find(ids.begin(), ids.end(), b.id) != ids.end());
            sets.push_back(std::move(in));
        }
        return sets;
    }

    // Replaces all buttons. The ids are stored here, which is what keeps the next Refresh from
    // building again.
    void Build(CMFCToolBar& bar, const std::vector<int>& ids) {
        rows_->Clear();
        // The actions are children of the bar, not of the rows, so clearing the rows is not relied
        // on to remove them. Deleting through the QPointer is harmless if one has already gone.
        for (Item& item : items_)
            delete item.action.data();
        items_.clear();
        ids_ = ids;
        // Separators have no picture in the strip, so only ids other than 0 are counted.
        int images =
            static_cast<int>(std::count_if(ids.begin(), ids.end(), [](int id) { return id != 0; }));
        std::vector<QIcon> icons = StripIcons(bar.GetResourceId(), images);
        HWND target = CommandTarget(bar);
        int image = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const int id = ids[i];
            if (id == 0) {
                items_.push_back({nullptr, rows_->AddSeparator()});
                continue;
            }
            // The picture index moves on only at real buttons: for ids 5, 0, 7 the strip holds two
            // pictures and button 7 takes the second, at index 1.
            QIcon icon = image < static_cast<int>(icons.size())
                             ? icons[static_cast<std::size_t>(image)]
                             : StandardIcon(id, bar_->style());
            ++image;
            QString tip = ToolTip(id, bar);
            auto* action = new QAction(icon, tip, bar_);
            action->setToolTip(tip);
            // Which of the bar's buttons it is, for those that look at the bar from outside.
            action->setData(static_cast<int>(i));
            QToolButton* button = rows_->AddButton(action);
            new ButtonPrompt(button, target, id);
            // The action is also the connection's context, so the connection ends with it. The
            // lambda captures the handle and id by value and holds no pointer to the bar or the
            // peer, which may change or go.
            QObject::connect(action, &QAction::triggered, action, [target, id] {
                PostCommand(target, id);
                Host().Settle();
            });
            // Each pass adds exactly one item, here or at the separator, which keeps items_
            // aligned with the ids.
            items_.push_back({action, button});
        }
    }

    QPointer<QToolBar> bar_;
    QPointer<ButtonRows> rows_;
    std::vector<int> ids_;
    int resourceId_ = 0;
    std::vector<Item> items_;
};

// Shows each pane of the program's status bar as a label. Where a label goes is settled when the
// labels are built, which happens only when the number of panes changes; texts and minimum widths
// are set at every refresh.
class StatusBarPeer : public QtPeer {
public:
    StatusBarPeer(QtWindowHost& host, CMFCStatusBar& bar) : QtPeer(host, bar.GetSafeHwnd()) {
        bar_ = new QStatusBar;
        bar_->setSizeGripEnabled(true);
        SetWidget(bar_, false);
    }
    bool DefaultInput(CWnd&, const MSG&) override { return true; }
    void Sync(CWnd& wnd, WindowChange what) override {
        if (what != WindowChange::Geometry) QtPeer::Sync(wnd, what);
    }

    void Refresh(CWnd& wnd) override {
        auto* bar = dynamic_cast<CMFCStatusBar*>(&wnd);
        if (!bar || !bar_) return;
        if (static_cast<int>(labels_.size()) != bar->GetCount()) Build(*bar);
        for (int i = 0; i < bar->GetCount(); ++i) {
            int id = 0, width = 0;
            unsigned style = 0;
            bar->GetPaneInfo(i, id, style, width);
            QLabel* label = labels_[static_cast<std::size_t>(i)];
            if (!label) continue;
            label->setText(ToQString(bar->GetPaneText(i)));
            // A negative width counts as no minimum.
            label->setMinimumWidth(std::max(0, width));
        }
    }

private:
    void Build(CMFCStatusBar& bar) {
        // deleteLater puts the deletion off to the event loop, so a label is not destroyed while
        // one of its events is being handled.
        for (auto& label : labels_)
            if (label) label->deleteLater();
        labels_.clear();
        for (int i = 0; i < bar.GetCount(); ++i) {
            int id = 0, width = 0;
            unsigned style = 0;
            bar.GetPaneInfo(i, id, style, width);
            auto* label = new QLabel(bar_);
            label->setContentsMargins(4, 0, 4, 0);
            // The first pane, where messages usually appear, is left flat; the others get a sunken
            // frame.
            if (i > 0) label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            // The first pane and the stretching ones share what is left; the others keep their
            // width at the right.
            if (i == 0 || (style & SBPS_STRETCH))
                bar_->addWidget(label, 1);
            else
                bar_->addPermanentWidget(label);
            labels_.push_back(label);
        }
    }

    QPointer<QStatusBar> bar_;
    std::vector<QPointer<QLabel>> labels_;
};

// Mirrors the program's menu in a QMenuBar. Refresh may be called often, so it compares a
// signature of the menu with the last one and refills the bar only when they differ.
class MenuBarPeer : public QtPeer {
public:
    MenuBarPeer(QtWindowHost& host, CMFCMenuBar& bar) : QtPeer(host, bar.GetSafeHwnd()) {
        bar_ = new QMenuBar;
        SetWidget(bar_, false);
    }
    bool DefaultInput(CWnd&, const MSG&) override { return true; }
    void Sync(CWnd& wnd, WindowChange what) override {
        if (what != WindowChange::Geometry) QtPeer::Sync(wnd, what);
    }
    void Refresh(CWnd& wnd) override {
        auto* bar = dynamic_cast<CMFCMenuBar*>(&wnd);
        if (!bar || !bar_) return;
        QString signature = MenuSignature(*bar->GetMenu());
        if (signature == signature_) return;
        signature_ = signature;
        HWND h = wnd.GetSafeHwnd();
        // The menu is fetched through the window handle each time it is asked for, so the filled
        // bar holds no pointer to a menu that may since have been replaced; once the window is
        // gone the answer is null.
        FillMenuBar(
            bar_,
            [h]() -> CMenu* {
                CWnd* w = CWnd::FromHandle(h);
                return w ? w->GetMenu() : nullptr;
            },
            CommandTarget(wnd));
    }

private:
    QPointer<QMenuBar> bar_;
    QString signature_;
};

Qt::DockWidgetArea AreaOf(const CControlBar& pane) {
    // The side the pane is docked at goes before the one in its style, which serves only while no
    // side is recorded. Without a right, top or bottom bit the pane goes to the left.
    unsigned side = pane.GetDockSide() ? pane.GetDockSide() : pane.GetStyle();
    if (side & CBRS_ALIGN_RIGHT) return Qt::RightDockWidgetArea;
    if (side & CBRS_ALIGN_TOP) return Qt::TopDockWidgetArea;
    if (side & CBRS_ALIGN_BOTTOM) return Qt::BottomDockWidgetArea;
    return Qt::LeftDockWidgetArea;
}

// The dock of a pane: its close button (when the pane has one) asks the pane, which hides.
class PaneDock : public QDockWidget {
public:
    explicit PaneDock(HWND pane) : pane_(pane) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        // An accepted close would let Qt hide the dock by itself. Ignored, it leaves the decision
        // to the pane, and the dock follows when Sync reports the change in visibility.
        event->ignore();
        if (auto* pane = dynamic_cast<CDockablePane*>(CWnd::FromHandle(pane_)))
            pane->OnPressCloseButton();
        Host().Settle();
    }

private:
    HWND pane_;
};

// A docking pane: its client area is the dock's content, where its children go (or, for a
// pane made from a dialog template, the template's form).
class DockPanePeer : public QtPeer {
public:
    DockPanePeer(QtWindowHost& host, CDockablePane& pane) : QtPeer(host, pane.GetSafeHwnd()) {
        dock_ = new PaneDock(pane.GetSafeHwnd());
        dock_->setObjectName(QStringLiteral("pane%1").arg(pane.GetDlgCtrlID()));
        // The program shows and hides its panes and keeps track of it; the user moves them,
        // and closes those that have a close button.
        QDockWidget::DockWidgetFeatures features =
            QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
        if (pane.HasCloseButton()) features |= QDockWidget::DockWidgetClosable;
        dock_->setFeatures(features);
        content_ = new SurfaceWidget(dock_, RGB(240, 240, 240));
        // The width is at least 200: a pane 150 wide starts at 200, one of 320 keeps its 320.
        content_->SetPreferredSize(QSize(std::max(pane_width(pane), 200), 300));
        // The bare surface takes no focus, so clicking between the controls does not move the
        // keyboard away from them.
        content_->setFocusPolicy(Qt::NoFocus);
        dock_->setWidget(content_);
        SetWidget(dock_);
        AlsoWatch(content_);
        // If the pane is no template dialog, or its template is not found, form_ stays empty and
        // the children are placed the ordinary way.
        if (auto* dialog = dynamic_cast<CPaneDialog*>(&pane))
            if (const DialogTemplate* t = Resources().FindDialog(dialog->GetTemplateId()))
                form_ = std::make_unique<TemplateForm>(host, content_, *t);
    }

    QWidget* ChildHost() const override { return content_; }
    QWidget* ClientWidget() const override { return content_; }
    SurfaceWidget* Surface() const override { return content_; }
    bool DefaultInput(CWnd&, const MSG&) override { return false; }

    void Adopt(CWnd& child, QtPeer& peer) override {
        // The form has the first say. A child it does not place keeps the position the program
        // gave it, and the pane may then have to grow to show it.
        if (form_ && form_->Place(child, peer)) return;
        QtPeer::Adopt(child, peer);
        Cover(child);
    }
    void ChildReady(CWnd&) override {
        // Children become ready one by one; nothing is reported until the form is complete.
        if (form_ && form_->Complete()) form_->Report();
    }
    void Orphan(CWnd& child, QtPeer&) override {
        if (form_) form_->Remove(child);
    }
    void Sync(CWnd& wnd, WindowChange what) override {
        if (what == WindowChange::Text) {
            dock_->setWindowTitle(ToQString(wnd.GetWindowText()));
        } else if (what == WindowChange::Visible) {
            // Held in a named variable so that it lasts until setVisible has returned; a temporary
            // would end before the call.
            auto applying = host_.Applying(dock_);
            dock_->setVisible(wnd.GetStyle() & WS_VISIBLE);
        } else if (what != WindowChange::Geometry) {
            QtPeer::Sync(wnd, what);
        }
    }

private:
    // The pane asks for room for the controls the program places itself.
    void Cover(const CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        if (CWnd* pane = Window()) pane->ScreenToClient(&r);
        // A margin of 15 is added, and expandedTo takes the larger value in each direction, so the
        // pane never shrinks here. With a hint of 200 by 300, a child reaching 260 across and 180
        // down asks for 275 by 300.
        QSize want = content_->sizeHint().expandedTo(QSize(r.right + 15, r.bottom + 15));
        if (want == content_->sizeHint()) return;
        content_->SetPreferredSize(want);
        content_->updateGeometry();
        // The parent is a main window only once the dock has been added to one; until then the
        // preferred size alone is kept.
        if (auto* window = qobject_cast<QMainWindow*>(dock_->parentWidget()))
            window->resizeDocks({dock_}, {want.width()}, Qt::Horizontal);
    }

    static int pane_width(const CWnd& pane) {
        CRect r;
        pane.GetClientRect(&r);
        return r.Width();
    }

    QPointer<PaneDock> dock_;
    QPointer<SurfaceWidget> content_;
    std::unique_ptr<TemplateForm> form_;
};

} // namespace

// The first class that matches decides the peer. A pane made from a dialog template gets the
// docking-pane peer too, which looks for the template itself; a window that is none of these gets
// a plain surface.
std::unique_ptr<QtPeer> MakeBarPeer(QtWindowHost& host, CWnd& wnd) {
    if (auto* toolbar = dynamic_cast<CMFCToolBar*>(&wnd))
        return std::make_unique<ToolbarPeer>(host, *toolbar);
    if (auto* status = dynamic_cast<CMFCStatusBar*>(&wnd))
        return std::make_unique<StatusBarPeer>(host, *status);
    if (auto* menu = dynamic_cast<CMFCMenuBar*>(&wnd))
        return std::make_unique<MenuBarPeer>(host, *menu);
    if (auto* pane = dynamic_cast<CDockablePane*>(&wnd))
        return std::make_unique<DockPanePeer>(host, *pane);
    return MakeSurfacePeer(host, wnd);
}

// Where a bar goes in a main window.
bool PlaceBar(QMainWindow* window, CWnd& bar, QtPeer& peer) {
    // The kind of Qt widget decides the place, not the class of the program's window. False means
    // that nothing was placed and the peer was not marked as managed.
    QWidget* w = peer.Widget();
    if (!window || !w) return false;
    if (auto* toolbar = qobject_cast<QToolBar*>(w)) {
        window->addToolBar(Qt::TopToolBarArea, toolbar);
    } else if (auto* status = qobject_cast<QStatusBar*>(w)) {
        // The main window takes ownership of the status bar and deletes one it had before; the
        // same holds for the menu bar below. The peers keep guarded pointers, which then turn
        // null.
        window->setStatusBar(status);
    } else if (auto* menu = qobject_cast<QMenuBar*>(w)) {
        window->setMenuBar(menu);
    } else if (auto* dock = qobject_cast<QDockWidget*>(w)) {
        auto* pane = dynamic_cast<CControlBar*>(&bar);
        Qt::DockWidgetArea area = pane ? AreaOf(*pane) : Qt::LeftDockWidgetArea;
        window->addDockWidget(area, dock);
        CRect r;
        bar.GetClientRect(&r);
        // Resizing works only on a dock already in the window, so it follows addDockWidget. A pane
        // without a width yet is left to Qt's own layout.
        if (r.Width() > 0) window->resizeDocks({dock}, {r.Width()}, Qt::Horizontal);
    } else {
        return false;
    }
    peer.SetManaged(true);
    return true;
}

} // namespace platform::qt
