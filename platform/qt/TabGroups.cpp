#include "platform/qt/TabGroups.h"

#include <algorithm>

#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QRubberBand>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyleOptionTab>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/qt/Peers.h"
#include "platform/qt/TabTitles.h"

namespace platform::qt {

namespace {

constexpr COLORREF kWorkspace = RGB(171, 171, 171);

// A window the program shows: its frame is there and visible. A window being made, hidden by
// the program or already destroyed has no tab to show and keeps no group.
bool Shown(const QMdiSubWindow* window) {
    const CWnd* wnd = window ? CWnd::FromHandle(BoundWindow(window)) : nullptr;
    return wnd && (wnd->GetStyle() & WS_VISIBLE);
}

int ShownCount(const QMdiArea* area) {
    const QList<QMdiSubWindow*> windows = area->subWindowList();
    return static_cast<int>(std::count_if(windows.begin(), windows.end(), Shown));
}

QRect OnScreen(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

bool Horizontal(QTabBar::Shape shape) {
    return shape == QTabBar::RoundedNorth || shape == QTabBar::RoundedSouth ||
           shape == QTabBar::TriangularNorth || shape == QTabBar::TriangularSouth;
}

} // namespace

// A strip's tabs never narrow below the width a title can be read in: many windows scroll the
// strip instead of cutting every title down to its first letters.
class TabGroups::TabWidthStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize made = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        if (type != CT_TabBarTab || !tab || !widget || !Horizontal(tab->shape)) return made;
        made.setWidth(std::max(made.width(), TabGroups::LeastTabWidth(widget->fontMetrics())));
        return made;
    }

    // A title too long for its tab keeps in sight what tells it apart from the strip's other
    // titles (TabTitleText), cut from the whole title: the text the strip hands over is cut
    // in its middle already. A close box hidden on a tab leaves its room to the title.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        const auto* strip = qobject_cast<const QTabBar*>(widget);
        const int index = tab && strip ? TabAt(*strip, tab->rect) : -1;
        if (element != CE_TabBarTabLabel || index < 0 || !Horizontal(tab->shape))
            return QProxyStyle::drawControl(element, option, painter, widget);
        QStyleOptionTab shown(*tab);
        if (!ButtonShown(*strip, index, QTabBar::LeftSide)) shown.leftButtonSize = QSize();
        if (!ButtonShown(*strip, index, QTabBar::RightSide)) shown.rightButtonSize = QSize();
        const int room = subElementRect(SE_TabBarTabText, &shown, widget).width();
        const QFontMetrics metrics = tab->fontMetrics;
        shown.text =
            ToQString(TabTitleText(ToU16(strip->tabText(index)), OtherTitles(*strip, index), room,
                                   [&metrics](std::u16string_view text) {
                                       return metrics.horizontalAdvance(ToQString(text));
                                   }));
        QProxyStyle::drawControl(element, &shown, painter, widget);
    }

private:
    static bool ButtonShown(const QTabBar& strip, int index, QTabBar::ButtonPosition side) {
        const QWidget* button = strip.tabButton(index, side);
        return button && !button->isHidden();
    }
    static int TabAt(const QTabBar& strip, const QRect& drawn) {
        for (int i = 0; i < strip.count(); ++i)
            if (strip.isTabVisible(i) && strip.tabRect(i).contains(drawn.center())) return i;
        return -1;
    }

    static std::vector<std::u16string> OtherTitles(const QTabBar& strip, int index) {
        std::vector<std::u16string> others;
        for (int i = 0; i < strip.count(); ++i)
            if (i != index && strip.isTabVisible(i)) others.push_back(ToU16(strip.tabText(i)));
        return others;
    }
};

int TabGroups::LeastTabWidth(const QFontMetrics& metrics) {
    return metrics.averageCharWidth() * kLeastTabCharacters;
}

namespace {

// One style for every strip, kept by the application: a strip goes later than its groups.
QStyle* TabStyle() {
    static QPointer<QStyle> shared;
    if (!shared) {
        shared = new TabGroups::TabWidthStyle;
        shared->setParent(qApp);
    }
    return shared;
}

} // namespace

bool TabGroups::EscapeKey::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return false;
    groups->EndDrag(false, {});
    return true;
}

TabGroups::TabGroups(QWidget* parent, Owner& owner) : QWidget(parent), owner_(&owner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    layout->addWidget(splitter_);
    groups_.push_back({MakeArea(), {}});
    splitter_->addWidget(groups_.back().area);
    Configure(groups_.back());
    owner_->AreaMade(*groups_.back().area);
}

std::vector<QMdiArea*> TabGroups::Areas() const {
    std::vector<QMdiArea*> out;
    for (const Group& group : groups_)
        if (group.area) out.push_back(group.area);
    return out;
}

QMdiArea* TabGroups::AreaFor(QMdiSubWindow* current) const {
    QMdiArea* area = current ? current->mdiArea() : nullptr;
    if (area && GroupOf(area)) return area;
    return groups_.front().area;
}

QMdiArea* TabGroups::MakeArea() {
    auto* area = new QMdiArea;
    area->setBackground(ToQColor(kWorkspace));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A group whose active window leaves shows the window used last before it.
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // Its size places the list of windows beside its strip.
    area->installEventFilter(this);
    QObject::connect(area, &QMdiArea::subWindowActivated, this, [this, area](QMdiSubWindow*) {
        if (moving_) return;
        FillWithActive(area);
        if (const Group* group = GroupOf(area)) ShowTabs(*group);
    });
    return area;
}

void TabGroups::Configure(Group& group) {
    QMdiArea* area = group.area;
    area->setViewMode(tabbed_ ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    if (tabbed_) {
        area->setDocumentMode(true);
        area->setTabsMovable(true);
        area->setTabsClosable(closable_);
        // The area makes its strip anew whenever it turns to tabs. Many windows share a strip:
        // a title longer than a tab's least width loses its middle, so that the kind of window
        // and what tells it apart from others of its kind (the set it shows) stay, and tabs
        // that do not fit are scrolled to.
        if (QTabBar* strip = StripOf(area)) {
            strip->installEventFilter(this);
            strip->setStyle(TabStyle());
            strip->setElideMode(Qt::ElideMiddle);
            strip->setUsesScrollButtons(true);
        }
    }
    if (tabbed_ && documentMenu_ && !group.documents) MakeDocumentMenu(group);
    if (group.documents) group.documents->setVisible(tabbed_ && documentMenu_);
}

void TabGroups::SetTabbed(bool tabbed, bool closable, bool closeOnActiveOnly, bool documentMenu) {
    // Windows of their own stand in one area.
    if (!tabbed) Gather();
    tabbed_ = tabbed;
    closable_ = closable;
    closeOnActiveOnly_ = closeOnActiveOnly;
    documentMenu_ = documentMenu;
    for (Group& group : groups_)
        Configure(group);
}

QTabBar* TabGroups::StripOf(const QMdiArea* area) {
    return area ? area->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

const TabGroups::Group* TabGroups::GroupOf(const QObject* object) const {
    for (const Group& group : groups_) {
        const QWidget* area = group.area;
        if (area && (object == area || (object->isWidgetType() &&
                                        area->isAncestorOf(static_cast<const QWidget*>(object)))))
            return &group;
    }
    return nullptr;
}

// The area's tabs are in the order of its windows as it lists them when made, which it keeps
// as tabs are moved along the strip.
QMdiSubWindow* TabGroups::TabWindow(QTabBar* strip, int index) const {
    const Group* group = GroupOf(strip);
    if (!group || index < 0) return nullptr;
    const QList<QMdiSubWindow*> windows = group->area->subWindowList(QMdiArea::CreationOrder);
    return index < windows.size() ? windows[index] : nullptr;
}

// Groups stand in one row or in one column, as they were first split.
bool TabGroups::SideAllowed(Side side) const {
    if (groups_.size() < 2) return true;
    const bool across = side == Side::Left || side == Side::Right;
    return across == (splitter_->orientation() == Qt::Horizontal);
}

// ---- moving windows between groups ----

void TabGroups::Transfer(QMdiSubWindow* window, QMdiArea* to) {
    QMdiArea* from = window ? window->mdiArea() : nullptr;
    if (!from || !to || from == to) return;
    ++moving_;
    auto move = [&] {
        const bool shown = !window->isHidden();
        // The focus would wander off along the focus chain as the window leaves.
        if (QWidget* focus = QApplication::focusWidget(); focus && window->isAncestorOf(focus))
            focus->clearFocus();
        from->removeSubWindow(window);
        // Maximised, it would keep the size of the group it left.
        window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
        to->addSubWindow(window);
        if (shown) {
            window->show();
            to->setActiveSubWindow(window);
        }
        FillWithActive(from);
        FillWithActive(to);
    };
    if (owner_)
        owner_->Quietly(move);
    else
        move();
    --moving_;
}

// On tabs the active window fills its group, as the area makes the first one it shows; the area
// forgets to when its active window leaves.
void TabGroups::FillWithActive(QMdiArea* area) {
    QMdiSubWindow* active = area->activeSubWindow();
    if (!tabbed_ || !active || active->isHidden() || active->isMaximized()) return;
    // Maximised in an area not shown, a window would hand the focus round for ever.
    if (area->isVisible() && !area->window()->isMinimized()) active->showMaximized();
}

void TabGroups::Move(QMdiSubWindow* window, QMdiArea* to) {
    QPointer<QMdiArea> from = window ? window->mdiArea() : nullptr;
    if (!from || !to || from == to) return;
    Transfer(window, to);
    if (from && ShownCount(from) == 0) TakeAway(from);
    if (owner_ && Shown(window)) owner_->WindowChosen(*window);
}

QMdiArea* TabGroups::NewGroup(QMdiArea* beside, Side side) {
    auto at = std::find_if(groups_.begin(), groups_.end(),
                           [beside](const Group& g) { return g.area == beside; });
    if (at == groups_.end() || !SideAllowed(side)) return nullptr;
    const bool across = side == Side::Left || side == Side::Right;
    if (groups_.size() == 1) splitter_->setOrientation(across ? Qt::Horizontal : Qt::Vertical);
    const int index = static_cast<int>(at - groups_.begin());
    const int placed = index + (side == Side::Right || side == Side::Bottom ? 1 : 0);
    QList<int> sizes = splitter_->sizes();
    Group made{MakeArea(), {}};
    splitter_->insertWidget(placed, made.area);
    groups_.insert(groups_.begin() + placed, made);
    Configure(groups_[static_cast<std::size_t>(placed)]);
    if (owner_) owner_->AreaMade(*made.area);
    // The new group takes half the room of the one it was made from.
    if (index < sizes.size()) {
        const int half = sizes[index] / 2;
        sizes[index] -= half;
        sizes.insert(placed, half);
        splitter_->setSizes(sizes);
    }
    made.area->show();
    return made.area;
}

void TabGroups::TakeAway(QMdiArea* area) {
    auto at = std::find_if(groups_.begin(), groups_.end(),
                           [area](const Group& g) { return g.area == area; });
    if (groups_.size() < 2 || at == groups_.end()) return;
    const std::size_t index = static_cast<std::size_t>(at - groups_.begin());
    QMdiArea* neighbour = groups_[index == 0 ? 1 : index - 1].area;
    // Every window goes, bound or not: one being made has no program window yet, and would be
    // destroyed with the area.
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
        Transfer(window, neighbour);
    groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(index));
    area->hide();
    area->setParent(nullptr);
    area->deleteLater();
}

void TabGroups::Gather() {
    if (groups_.size() < 2) return;
    QMdiArea* first = groups_.front().area;
    for (QMdiArea* area : Areas()) {
        if (area == first) continue;
        for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
            Transfer(window, first);
        TakeAway(area);
    }
}

void TabGroups::Tile() {
    std::vector<QMdiSubWindow*> windows;
    for (QMdiArea* area : Areas())
        for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
            if (Shown(window)) windows.push_back(window);
    Gather();
    const int count = std::min(static_cast<int>(windows.size()), kMostTiled);
    if (count < 2) return;
    splitter_->setOrientation(Qt::Horizontal);
    std::vector<QMdiArea*> columns{groups_.front().area};
    for (int i = 1; i < count; ++i)
        columns.push_back(NewGroup(columns.back(), Side::Right));
    for (std::size_t i = 0; i < windows.size(); ++i)
        Transfer(windows[i], columns[i % static_cast<std::size_t>(count)]);
    splitter_->setSizes(QList<int>(count, 1));
}

// ---- the strips ----

void TabGroups::Refresh(QMdiArea* focused) {
    // Halfway through a move a group may hold no window yet.
    if (moving_) return;
    for (QMdiArea* area : Areas())
        if (groups_.size() > 1 && ShownCount(area) == 0) TakeAway(area);
    focused_ = focused;
    for (const Group& group : groups_) {
        ShowTabs(group);
        PlaceDocumentMenu(group);
    }
}

// Windows of one title are told apart in the strips and the lists by a number, in the order
// they were opened, as an MDI program numbers the windows of one document; a window left alone
// of its title shows it bare.
QString TabGroups::ShownTitle(QMdiSubWindow* window) {
    const QString title = window->windowTitle();
    int before = 0, count = 0;
    const int order = OpeningOrder(window);
    for (const Group& group : groups_) {
        if (!group.area) continue;
        for (QMdiSubWindow* other : group.area->subWindowList()) {
            if (!Shown(other) || other->windowTitle() != title) continue;
            ++count;
            if (other != window && OpeningOrder(other) < order) ++before;
        }
    }
    if (count < 2 || title.isEmpty()) return title;
    return title + QStringLiteral(":%1").arg(before + 1);
}

// A window's place in the order windows were first seen; a title's change shows in the tabs of
// every window of the old title and the new.
int TabGroups::OpeningOrder(QMdiSubWindow* window) {
    static const char* const kOrder = "qznOpeningOrder";
    const QVariant seen = window->property(kOrder);
    if (seen.isValid()) return seen.toInt();
    window->setProperty(kOrder, ++opened_);
    QObject::connect(window, &QWidget::windowTitleChanged, this, [this] {
        for (const Group& group : groups_)
            ShowTabs(group);
    });
    return opened_;
}

void TabGroups::ShowTabs(const Group& group) {
    QTabBar* strip = StripOf(group.area);
    if (!tabbed_ || !strip) return;
    // Of several groups, the one with the focus shows its active tab in the colour of a
    // selection.
    const bool marked = groups_.size() > 1 && group.area == focused_;
    const QList<QMdiSubWindow*> windows = group.area->subWindowList(QMdiArea::CreationOrder);
    for (int i = 0; i < strip->count() && i < windows.size(); ++i) {
        const bool shown = Shown(windows[i]);
        if (strip->isTabVisible(i) != shown) strip->setTabVisible(i, shown);
        const QString text = ShownTitle(windows[i]);
        if (strip->tabText(i) != text) strip->setTabText(i, text);
        const QColor colour = marked && i == strip->currentIndex()
                                  ? strip->palette().color(QPalette::Highlight)
                                  : QColor();
        if (strip->tabTextColor(i) != colour) strip->setTabTextColor(i, colour);
    }
    for (int i = 0; i < strip->count(); ++i) {
        QWidget* close = strip->tabButton(i, QTabBar::RightSide);
        if (!close) close = strip->tabButton(i, QTabBar::LeftSide);
        if (close) close->setVisible(!closeOnActiveOnly_ || i == strip->currentIndex());
    }
    ScrollToCurrentTab(strip);
}

// The strip scrolls to its current tab only when the tab becomes current; a tab shown only
// later (its window made hidden and shown once complete), or one pushed along by the tabs
// shown before it, can stay out of sight. A resize makes the strip bring it in.
void TabGroups::ScrollToCurrentTab(QTabBar* strip) {
    const int current = strip->currentIndex();
    if (current < 0 || !strip->isTabVisible(current) || !strip->isVisible()) return;
    QRegion shown(strip->rect());
    for (const QToolButton* arrow : strip->findChildren<QToolButton*>())
        if (arrow->isVisible()) shown -= arrow->geometry();
    if (QRegion(strip->tabRect(current)) - shown == QRegion()) return;
    QResizeEvent again(strip->size(), strip->size());
    QCoreApplication::sendEvent(strip, &again);
}

// The button beside a group's tabs whose menu lists its windows; choosing one activates it.
void TabGroups::MakeDocumentMenu(Group& group) {
    QMdiArea* area = group.area;
    auto* documents = new QToolButton(area);
    documents->setObjectName(QStringLiteral("documentMenu"));
    documents->setToolTip(QStringLiteral("Windows"));
    documents->setArrowType(Qt::DownArrow);
    documents->setAutoRaise(true);
    documents->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(documents);
    documents->setMenu(menu);
    QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu, area] {
        menu->clear();
        for (QMdiSubWindow* window : area->subWindowList()) {
            if (!Shown(window)) continue;
            QAction* item = menu->addAction(ShownTitle(window));
            item->setCheckable(true);
            item->setChecked(window == area->activeSubWindow());
            QPointer<QMdiSubWindow> target = window;
            QObject::connect(item, &QAction::triggered, this, [this, target] {
                if (!target || !target->mdiArea()) return;
                target->mdiArea()->setActiveSubWindow(target);
                if (owner_) owner_->WindowChosen(*target);
            });
        }
    });
    documents->resize(22, 22);
    group.documents = documents;
}

// The area lays its strip across its whole width; the button beside it must not cover the last
// tab's close box.
void TabGroups::PlaceDocumentMenu(const Group& group) {
    QMdiArea* area = group.area;
    QToolButton* documents = group.documents;
    if (!area || !documents) return;
    documents->setEnabled(ShownCount(area) > 0);
    documents->move(area->width() - documents->width() - 2, 2);
    documents->raise();
    QTabBar* strip = StripOf(area);
    if (!strip) return;
    const bool beside = documents->isVisibleTo(area);
    strip->setMaximumWidth(beside ? std::max(0, area->width() - documents->width() - 4)
                                  : QWIDGETSIZE_MAX);
    if (beside && strip->width() > strip->maximumWidth())
        strip->resize(strip->maximumWidth(), strip->height());
}

bool TabGroups::eventFilter(QObject* watched, QEvent* event) {
    if (auto* strip = qobject_cast<QTabBar*>(watched)) return StripEvent(strip, event);
    if (event->type() == QEvent::Resize)
        for (const Group& group : groups_)
            if (group.area == watched) PlaceDocumentMenu(group);
    return false;
}

// ---- the strips' mouse ----

bool TabGroups::StripEvent(QTabBar* strip, QEvent* event) {
    if (replaying_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) break;
        QMdiSubWindow* window = TabWindow(strip, strip->tabAt(e->position().toPoint()));
        press_ = {strip, window, e->globalPosition().toPoint(), false};
        // A click on the active tab of a group without the focus gives it the focus: the
        // strip, whose tab it is already, tells nobody.
        if (QPointer<QMdiSubWindow> chosen = window)
            QTimer::singleShot(0, this, [this, chosen] {
                if (owner_ && chosen && Shown(chosen)) owner_->WindowChosen(*chosen);
            });
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!press_.window || press_.strip != strip || !(e->buttons() & Qt::LeftButton)) break;
        const QPoint screen = e->globalPosition().toPoint();
        if (!press_.dragging) {
            // Along its strip the tab moves among the others; past it, it leaves the strip.
            const int slack = QApplication::startDragDistance();
            if (OnScreen(strip).adjusted(-slack, -slack, slack, slack).contains(screen)) break;
            StartDrag(strip);
        }
        ShowDrop(screen);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) break;
        if (press_.dragging) {
            EndDrag(true, e->globalPosition().toPoint());
            return true;
        }
        press_ = {};
        break;
    }
    case QEvent::ContextMenu: {
        auto* e = static_cast<QContextMenuEvent*>(event);
        QMdiSubWindow* window = TabWindow(strip, strip->tabAt(e->pos()));
        if (!window || press_.dragging) break;
        ShowTabMenu(window, e->globalPos());
        return true;
    }
    default:
        break;
    }
    return false;
}

void TabGroups::StartDrag(QTabBar* strip) {
    press_.dragging = true;
    // The strip was moving the tab along: it puts it back as the tab leaves.
    const QPoint at = strip->mapFromGlobal(press_.screen);
    QMouseEvent release(QEvent::MouseButtonRelease, at, press_.screen, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    replaying_ = true;
    QCoreApplication::sendEvent(strip, &release);
    replaying_ = false;
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
    qApp->installEventFilter(&escape_);
    if (!dropShown_) dropShown_ = new QRubberBand(QRubberBand::Rectangle, this);
}

void TabGroups::ShowDrop(QPoint screen) {
    const Drop drop = DropAt(press_.window, screen);
    if (!dropShown_) return;
    if (!drop.area) {
        dropShown_->hide();
        return;
    }
    dropShown_->setGeometry(QRect(mapFromGlobal(drop.shown.topLeft()), drop.shown.size()));
    dropShown_->show();
    dropShown_->raise();
}

void TabGroups::EndDrag(bool drop, QPoint screen) {
    QPointer<QMdiSubWindow> window = press_.window;
    press_ = {};
    if (dropShown_) dropShown_->hide();
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(&escape_);
    if (!drop || !window) return;
    const Drop where = DropAt(window, screen);
    if (!where.area) return;
    QMdiArea* to = where.newGroup ? NewGroup(where.area, where.side) : where.area.data();
    Move(window, to);
}

TabGroups::Drop TabGroups::DropAt(QMdiSubWindow* dragged, QPoint screen) const {
    QMdiArea* from = dragged ? dragged->mdiArea() : nullptr;
    if (!from) return {};
    for (const Group& group : groups_) {
        QMdiArea* area = group.area;
        const QRect r = area ? OnScreen(area) : QRect();
        if (!area || !area->isVisible() || !r.contains(screen)) continue;
        // Onto a strip: into its group.
        QTabBar* strip = StripOf(area);
        const bool onStrip = strip && strip->isVisible() && OnScreen(strip).contains(screen);
        // Near a side: a new group there, unless the tab would leave its group empty.
        const QPoint p = screen - r.topLeft();
        struct Near {
            Side side;
            double distance;
            QRect half;
        };
        const int w = r.width(), h = r.height();
        const Near sides[] = {
            {Side::Left, double(p.x()) / w, QRect(r.left(), r.top(), w / 2, h)},
            {Side::Right, double(w - p.x()) / w, QRect(r.left() + w - w / 2, r.top(), w / 2, h)},
            {Side::Top, double(p.y()) / h, QRect(r.left(), r.top(), w, h / 2)},
            {Side::Bottom, double(h - p.y()) / h, QRect(r.left(), r.top() + h - h / 2, w, h / 2)},
        };
        const Near* nearest = nullptr;
        for (const Near& s : sides)
            if (s.distance < 0.25 && SideAllowed(s.side) &&
                (!nearest || s.distance < nearest->distance))
                nearest = &s;
        const bool alone = area == from && ShownCount(from) < 2;
        if (nearest && !onStrip && !alone) return {area, true, nearest->side, nearest->half};
        if (area != from) return {area, false, Side::Right, r};
        return {};
    }
    return {};
}

void TabGroups::ShowTabMenu(QMdiSubWindow* window, QPoint screen) {
    QPointer<QMdiSubWindow> target = window;
    const std::vector<QMdiArea*> areas = Areas();
    const auto at = std::find(areas.begin(), areas.end(), window->mdiArea());
    if (at == areas.end()) return;
    const bool others = ShownCount(*at) > 1;
    QMenu menu(this);
    QAction* horizontal = menu.addAction(QStringLiteral("New &Horizontal Tab Group"));
    horizontal->setEnabled(others && SideAllowed(Side::Bottom));
    QAction* vertical = menu.addAction(QStringLiteral("New &Vertical Tab Group"));
    vertical->setEnabled(others && SideAllowed(Side::Right));
    menu.addSeparator();
    QAction* next = menu.addAction(QStringLiteral("Move to &Next Tab Group"));
    next->setEnabled(at + 1 != areas.end());
    QAction* previous = menu.addAction(QStringLiteral("Move to &Previous Tab Group"));
    previous->setEnabled(at != areas.begin());
    menu.addSeparator();
    QAction* close = menu.addAction(QStringLiteral("&Close"));
    QAction* chosen = menu.exec(screen);
    // The menu's loop ran: the window, and the groups, may have changed meanwhile.
    QMdiArea* area = target ? target->mdiArea() : nullptr;
    if (!chosen || !area || !GroupOf(area)) return;
    const std::vector<QMdiArea*> now = Areas();
    const auto index = std::find(now.begin(), now.end(), area) - now.begin();
    if (chosen == close && owner_)
        owner_->CloseWindow(*target);
    else if (chosen == horizontal)
        Move(target, NewGroup(area, Side::Bottom));
    else if (chosen == vertical)
        Move(target, NewGroup(area, Side::Right));
    else if (chosen == next && index + 1 < static_cast<std::ptrdiff_t>(now.size()))
        Move(target, now[static_cast<std::size_t>(index + 1)]);
    else if (chosen == previous && index > 0)
        Move(target, now[static_cast<std::size_t>(index - 1)]);
}

} // namespace platform::qt
