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
    orientation_ = bar->orientation();
    QObject::connect(bar, &QToolBar::orientationChanged, this, [this](Qt::Orientation o) {
        orientation_ = o;
        Relayout();
    });
}

QToolButton* ButtonRows::AddButton(QAction* action) {
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    if (bar_) {
        button->setIconSize(bar_->iconSize());
        button->setToolButtonStyle(bar_->toolButtonStyle());
    }
    button->setDefaultAction(action);
    items_.emplace_back(button);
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
    sets_.clear();
    rows_ = 1;
    updateGeometry();
}

void ButtonRows::Relayout() {
    rows_ = Rows(Along(size()));
    updateGeometry();
    update();
}

void ButtonRows::SetSets(std::vector<std::vector<bool>> sets) {
    sets_ = std::move(sets);
}

int ButtonRows::Rows(int length) {
    int rows = std::max(1, Flow(length, ShownNow(), true));
    for (const std::vector<bool>& set : sets_)
        rows = std::max(rows, Flow(length, ShownWith(set), false));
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

std::vector<bool> ButtonRows::ShownWith(const std::vector<bool>& buttons) const {
    std::vector<bool> shown(items_.size(), false);
    // A separator waits for a button after it; one shows only after a button shown since the
    // last separator.
    bool buttonBefore = false;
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

int ButtonRows::Flow(int length, const std::vector<bool>& shown, bool place) {
    const int spacing = Spacing(), thickness = RowThickness();
    int rows = 1, at = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        QWidget* item = items_[i];
        if (!item || i >= shown.size() || !shown[i]) continue;
        const int extent = Along(item->sizeHint());
        if (at > 0 && length > 0 && at + extent > length) {
            ++rows;
            at = 0;
        }
        // A row never begins with a separator.
        if (separator_[i] && at == 0) {
            if (place) item->setGeometry(QRect());
            continue;
        }
        if (place) {
            const int across = (rows - 1) * (thickness + spacing);
            const int depth = Across(item->sizeHint());
            const QSize size = Sized(extent, separator_[i] ? thickness : depth);
            const int offset = separator_[i] ? 0 : (thickness - depth) / 2;
            const QPoint corner = orientation_ == Qt::Horizontal ? QPoint(at, across + offset)
                                                                 : QPoint(across + offset, at);
            item->setGeometry(QRect(corner, size));
        }
        at += extent + spacing;
    }
    return rows;
}

QSize ButtonRows::sizeHint() const {
    int length = 0;
    for (QWidget* item : Shown())
        length += Along(item->sizeHint()) + Spacing();
    const int thickness = RowThickness();
    return Sized(std::max(0, length - Spacing()), rows_ * thickness + (rows_ - 1) * Spacing());
}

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
    if (rows == rows_) return;
    rows_ = rows;
    updateGeometry();
}

} // namespace platform::qt
