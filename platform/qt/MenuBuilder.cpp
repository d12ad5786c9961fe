/*
 * Qt menus are built from the core's menus and report back to a frame window by message. A popup
 * is emptied and refilled each time it is about to show, reaching its core menu through a
 * MenuSource that walks down from the root by position, so no pointer to a core menu is kept
 * between openings. Choices in a menu bar are posted to the frame as WM_COMMAND, while a context
 * menu returns its choice to the caller. Highlighted items are sent as WM_MENUSELECT along the
 * way.
 */
#include "platform/qt/MenuBuilder.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "platform/core/CFrameWnd.h"
#include "platform/core/Resources.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtWindowHost.h"

namespace platform::qt {

namespace {

constexpr int kCommandRole = 0x100;

QString ItemText(const CMenu::Item& item) {
    return ToQString(item.text);
}

// Tells the frame which item of an open menu is highlighted, by the mouse or the keys, and
// when the menu closes, so that its message bar shows the item's prompt meanwhile. Greyed items
// count too: their prompt says what they would do.
class MenuPrompts : public QObject {
public:
    // The menu becomes the parent, so the watcher and its connections go when the menu is deleted.
    // The frame is kept as a handle and looked up at each send, so a frame that no longer resolves
    // is skipped.
    MenuPrompts(QMenu* menu, HWND frame) : QObject(menu), frame_(frame) {
        menu->installEventFilter(this);
        connect(menu, &QMenu::hovered, this, [this](QAction* action) { Select(action); });
        // Flags of 0xFFFF with a zero id are the Windows sign that the menu closed. Clearing last_
        // first lets the same item be reported again at the next opening.
        connect(menu, &QMenu::aboutToHide, this, [this] {
            last_ = nullptr;
            Send(MAKEWPARAM(0, 0xFFFF));
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        // Qt may leave disabled items out of the hovered signal, so the item under the mouse is
        // looked up here as well.
        if (menu && event->type() == QEvent::MouseMove)
            if (QAction* action =
                    menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
                Select(action);
        // The event is only observed; returning true would stop the menu from tracking the mouse.
        return false;
    }

private:
    void Select(QAction* action) {
        // The signal and the event filter can both name the same item; the frame hears of it once.
        if (action == last_) return;
        last_ = action;
        unsigned flags = action->isSeparator() ? MF_SEPARATOR : action->menu() ? MF_POPUP : 0;
        // Fill gives data to command items only, so separators and submenus go out with id 0 and
        // are told apart by their flags.
        int id = action->data().isValid() ? action->data().toInt() : 0;
        Send(MAKEWPARAM(id, static_cast<int>(flags)));
    }
    void Send(WPARAM wParam) const {
        if (CWnd* frame = CWnd::FromHandle(frame_)) frame->SendMessage(WM_MENUSELECT, wParam, 0);
    }

    HWND frame_;
    // Refilling a menu deletes its old command actions. The guarded pointer then turns null, so a
    // new action at the same address is not taken for the old one.
    QPointer<QAction> last_;
};

void WatchPrompts(QMenu* menu, HWND frame) {
    if (frame.value != 0) new MenuPrompts(menu, frame);
}

void RunUpdate(CMenu& menu, HWND frame) {
    // A handle that gives no frame window skips the update, and the menu shows the states it
    // already has.
    if (auto* target = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(frame)))
        UpdateMenuUI(menu, target, true);
}

// Fills menu from the core menu that source gives; submenus fill themselves when they open.
void Fill(QMenu* menu, const MenuSource& source, HWND frame, bool update) {
    // Clearing comes before the source is asked, so a menu whose core menu is gone opens empty
    // instead of showing old items.
    menu->clear();
    CMenu* core = source();
    if (!core) return;
    if (update) RunUpdate(*core, frame);
    core = source(); // the handlers may have replaced it
    if (!core) return;
    const auto& items = core->Items();
    for (std::size_t pos = 0; pos < items.size(); ++pos) {
        const CMenu::Item& item = items[pos];
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        bool enabled = !(item.state & (MF_GRAYED | MF_DISABLED));
        if (item.popup) {
            QMenu* sub = menu->addMenu(ItemText(item));
            sub->setEnabled(enabled);
            WatchPrompts(sub, frame);
            // The position counts separators too, as GetSubMenu is given a place in the full item
            // list.
            int index = static_cast<int>(pos);
            MenuSource subSource = [source, index]() -> CMenu* {
                CMenu* parent = source();
                return parent ? parent->GetSubMenu(index) : nullptr;
            };
            // Submenus pass false, so opening one does not run the update handlers again; they ran
            // when the outermost popup was filled.
            QObject::connect(sub, &QMenu::aboutToShow, sub,
                             [sub, subSource, frame] { Fill(sub, subSource, frame, false); });
            continue;
        }
        QAction* action = menu->addAction(ItemText(item));
        action->setEnabled(enabled);
        // This id is what the triggered handler, the prompts and RunPopupMenu read back from the
        // action.
        action->setData(item.id);
        // Only ticked items are made checkable. The tick that Qt toggles on a click does not last,
        // since the next opening rebuilds the item from the core's state.
        if (item.state & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

// Posting queues the command, so its handler does not run inside Qt's signal while the menu is
// still closing.
void PostMenuCommand(HWND frame, int id) {
    if (CWnd* target = CWnd::FromHandle(frame))
        target->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

} // namespace

void FillMenuBar(QMenuBar* bar, MenuSource source, HWND frame) {
    bar->clear();
    CMenu* core = source();
    if (!core) return;
    const auto& items = core->Items();
    for (std::size_t pos = 0; pos < items.size(); ++pos) {
        const CMenu::Item& item = items[pos];
        // A skipped separator still uses up a position: with File, a separator and Edit, Edit
        // keeps index 2, which GetSubMenu needs.
        if (item.separator) continue;
        if (!item.popup) {
            QAction* action = bar->addAction(ItemText(item));
            // The id is copied because item refers into the core's menu, which may be replaced
            // before the click.
            int id = item.id;
            QObject::connect(action, &QAction::triggered, action,
                             [frame, id] { PostMenuCommand(frame, id); });
            continue;
        }
        QMenu* menu = bar->addMenu(ItemText(item));
        WatchPrompts(menu, frame);
        int index = static_cast<int>(pos);
        MenuSource popup = [source, index]() -> CMenu* {
            CMenu* root = source();
            return root ? root->GetSubMenu(index) : nullptr;
        };
        // The whole menu is brought up to date when any of its popups opens, as the frame's
        // WM_INITMENUPOPUP does.
        QObject::connect(menu, &QMenu::aboutToShow, menu,
                         [menu, popup, frame] { Fill(menu, popup, frame, true); });
        // Qt passes triggered up from submenus to the menu that holds them, so this one connection
        // serves the whole tree. Connecting the submenus as well would post a command twice.
        QObject::connect(menu, &QMenu::triggered, menu, [frame](QAction* action) {
            if (action->data().isValid()) PostMenuCommand(frame, action->data().toInt());
        });
    }
}

// The control characters keep fields from running together: without them text "A1" with id 2 and
// text "A" with id 12 would both read "A12". Ticks and greying are left out, so a change of state
// alone does not alter the signature.
QString MenuSignature(const CMenu& menu) {
    QString out;
    for (const CMenu::Item& item : menu.Items()) {
        out += ToQString(item.text);
        out += QChar(u'\u0001');
        out += QString::number(item.id);
        out += QChar(u'\u0002');
    }
    return out;
}

// The call blocks in the popup's own event loop, and the core menu must live until it returns. The
// chosen id is not posted to the frame; acting on it is up to the caller.
int RunPopupMenu(CMenu& menu, QPoint screen, HWND frame, HWND promptFrame) {
    QMenu popup;
    WatchPrompts(&popup, promptFrame.value != 0 ? promptFrame : frame);
    CMenu* core = &menu;
    MenuSource source = [core]() -> CMenu* { return core; };
    Fill(&popup, source, frame, frame.value != 0);
    // The action chosen, in the menu or one of its submenus.
    QAction* chosen = popup.exec(screen);
    // A dismissed menu gives a null action and so 0. The id is read here while popup, which owns
    // the actions, still exists.
    return chosen && chosen->data().isValid() ? chosen->data().toInt() : 0;
}

} // namespace platform::qt
