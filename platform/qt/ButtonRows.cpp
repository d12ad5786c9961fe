/*
 * Sets out a toolbar's buttons and separators in rows by hand, with no QLayout. The items stand in
 * two parallel lists, the widgets and whether each is a separator, and rows_ holds the row count
 * that both size hints read. Relayout and a resize first count the rows with Rows, then let Place
 * divide the items among them. Adding an item or giving new sets moves nothing by itself until one
 * of those two runs. Along, Across and Sized turn sizes to and from the bar's direction, so the
 * same steps serve both orientations.
 */
#include "platform/qt/ButtonRows.h"

#include <algorithm>

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace platform::qt {

namespace {

// The line between two groups of buttons, drawn as the style draws a toolbar's.
class Separator : public QWidget {
public:
    Separator(QToolBar* bar, QWidget* parent) : QWidget(parent), bar_(bar) {}
    QSize sizeHint() const override {
        const int extent = style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, bar_);
        // Only 1 across the bar, so that a separator hardly counts in the row's thickness; Place
        // stretches it to that thickness. Without a bar it counts as horizontal.
        return bar_ && bar_->orientation() == Qt::Vertical ? QSize(1, extent) : QSize(extent, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        if (!bar_ || bar_->orientation() == Qt::Horizontal)
            option.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
    }

private:
    QPointer<QToolBar> bar_;
};

} // namespace

ButtonRows::ButtonRows(QToolBar* bar) : bar_(bar) {
    FollowOrientation(bar->orientation());
    QObject::connect(bar, &QToolBar::orientationChanged, this, [this](Qt::Orientation o) {
        FollowOrientation(o);
        Relayout();
    });
}

void ButtonRows::FollowOrientation(Qt::Orientation orientation) {
    orientation_ = orientation;
    // The whole length of the bar, which is the window's width (or height): the rows depend on
    // it alone, not on how long the buttons that show now are.
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

QToolButton* ButtonRows::AddButton(QAction* action) {
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    if (bar_) {
        button->setIconSize(bar_->iconSize());
        button->setToolButtonStyle(bar_->toolButtonStyle());
    }
    button->setDefaultAction(action);
    items_.emplace_back(button);
    // Kept in step with items_: the two are read by the same index.
    separator_.push_back(false);
    return button;
}

QWidget* ButtonRows::AddSeparator() {
    auto* line = new Separator(bar_, this);
    items_.emplace_back(line);
    separator_.push_back(true);
    return line;
}

void ButtonRows::Clear() {
    for (QPointer<QWidget>& item : items_)
        delete item.data();
    items_.clear();
    separator_.clear();
    // The sets go by place among the items, so they cannot outlive them.
    sets_.clear();
    rows_ = 1;
    updateGeometry();
}

void ButtonRows::Relayout() {
    rows_ = Rows(Along(size()));
    Place();
    updateGeometry();
    update();
}

void ButtonRows::SetSets(std::vector<std::vector<bool>> sets) {
    sets_ = std::move(sets);
}

int ButtonRows::Rows(int length) const {
    int rows = FilledRows(RowItems(ShownNow()), Spacing(), length);
    for (const std::vector<bool>& set : sets_)
        rows = std::max(rows, FilledRows(RowItems(ShownWith(set)), Spacing(), length));
    return rows;
}

int ButtonRows::Along(const QSize& size) const {
    return orientation_ == Qt::Horizontal ? size.width() : size.height();
}

int ButtonRows::Across(const QSize& size) const {
    return orientation_ == Qt::Horizontal ? size.height() : size.width();
}

QSize ButtonRows::Sized(int along, int across) const {
    return orientation_ == Qt::Horizontal ? QSize(along, across) : QSize(across, along);
}

// isHidden tells an item's own state; isVisible would also be false while the window itself is not
// shown, and no item would count then.
std::vector<QWidget*> ButtonRows::Shown() const {
    std::vector<QWidget*> out;
    for (const QPointer<QWidget>& item : items_)
        if (item && !item->isHidden()) out.push_back(item);
    return out;
}

int ButtonRows::Spacing() const {
    return bar_ && bar_->layout() ? std::max(0, bar_->layout()->spacing()) : 0;
}

int ButtonRows::RowThickness() const {
    int thickness = 0;
    for (QWidget* item : Shown())
        thickness = std::max(thickness, Across(item->sizeHint()));
    return thickness;
}

std::vector<bool> ButtonRows::ShownNow() const {
    std::vector<bool> shown;
    for (const QPointer<QWidget>& item : items_)
        shown.push_back(item && !item->isHidden());
    return shown;
}

// The set's entries for separators are ignored, and items past its end count as not shown. For
// button, separator, button, separator, button with only the first and last buttons in the set,
// the separator at 1 waits, the one at 3 is passed over as no button came since, and the last
// button shows the one at 1: items 0, 1 and 4 show.
std::vector<bool> ButtonRows::ShownWith(const std::vector<bool>& buttons) const {
    std::vector<bool> shown(items_.size(), false);
    // A separator waits for a button after it; one shows only after a button shown since the
    // last separator.
    bool buttonBefore = false;
    // The item count stands for no separator waiting, so a separator after the last button stays
    // out.
    std::size_t pending = items_.size();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (separator_[i]) {
            if (buttonBefore) pending = i;
            buttonBefore = false;
            continue;
        }
        if (i >= buttons.size() || !buttons[i]) continue;
        shown[i] = true;
        if (pending < items_.size()) shown[pending] = true;
        pending = items_.size();
        buttonBefore = true;
    }
    return shown;
}

std::vector<RowItem> ButtonRows::RowItems(const std::vector<bool>& shown) const {
    std::vector<RowItem> out;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] && i < shown.size() && shown[i])
            out.push_back({Along(items_[i]->sizeHint()), separator_[i]});
    return out;
}

void ButtonRows::Place() {
    const std::vector<QWidget*> shown = Shown();
    // Made from the same items in the same order as shown, so items[i] describes shown[i].
    const std::vector<RowItem> items = RowItems(ShownNow());
    const std::vector<std::size_t> starts = RowStarts(items, Spacing(), Along(size()), rows_);
    const int spacing = Spacing(), thickness = RowThickness();
    std::size_t row = 0;
    int at = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QWidget* item = shown[i];
        if (row + 1 < starts.size() && i == starts[row + 1]) {
            ++row;
            at = 0;
        }
        // A separator shows only between two buttons of its row.
        const std::size_t end = row + 1 < starts.size() ? starts[row + 1] : shown.size();
        auto buttonAfter = [&] {
            for (std::size_t later = i + 1; later < end; ++later)
                if (!items[later].separator) return true;
            return false;
        };
        // An empty rectangle, not hide(): the item still counts as shown, and the next layout can
        // give it a place again. The position stays, so it leaves no gap and a separator right
        // after it is also at the row's start.
        if (items[i].separator && (at == 0 || !buttonAfter())) {
            item->setGeometry(QRect());
            continue;
        }
        const int across = static_cast<int>(row) * (thickness + spacing);
        const int depth = Across(item->sizeHint());
        const QSize size = Sized(items[i].extent, items[i].separator ? thickness : depth);
        // Buttons are centred across their row: with thickness 24 and spacing 4, a button 20 deep
        // in the second row stands at 28 + 2 = 30.
        const int offset = items[i].separator ? 0 : (thickness - depth) / 2;
        item->setGeometry(QRect(orientation_ == Qt::Horizontal ? QPoint(at, across + offset)
                                                               : QPoint(across + offset, at),
                                size));
        at += items[i].extent + spacing;
    }
}

QSize ButtonRows::sizeHint() const {
    int length = 0;
    for (QWidget* item : Shown())
        length += Along(item->sizeHint()) + Spacing();
    const int thickness = RowThickness();
    // The sum counts a spacing after every item, so the last is taken off; with no items that
    // would go below zero. Across, two rows of 24 with spacing 4 ask for 52.
    return Sized(std::max(0, length - Spacing()), rows_ * thickness + (rows_ - 1) * Spacing());
}

// Along the bar the widest item is enough, as the others can go to further rows.
QSize ButtonRows::minimumSizeHint() const {
    int widest = 0;
    for (QWidget* item : Shown())
        widest = std::max(widest, Along(item->sizeHint()));
    const int thickness = RowThickness();
    return Sized(widest, rows_ * thickness + (rows_ - 1) * Spacing());
}

void ButtonRows::resizeEvent(QResizeEvent*) {
    const int length = Along(size());
    if (length <= 0) return;
    const int rows = Rows(length);
    const bool changed = rows != rows_;
    rows_ = rows;
    Place();
    // Only a new row count changes the size asked for across the bar. Rows looks at the length
    // alone, so the resize that follows at the same length finds the same count and asks no more.
    if (changed) updateGeometry();
}

} // namespace platform::qt
