// ButtonRows: a toolbar's buttons in as many rows as the bar's width needs (columns, when the
// bar stands upright at a side of the window), so that no button of the active window hides
// behind an extension menu on a narrow screen. It takes the whole length of the bar, and given
// the sets of buttons the bar comes to show, it keeps the rows the largest of them needs at that
// length whichever shows: the number of rows follows the window's width alone. A set that needs
// fewer gives the rows left over its last groups, so that no row stands empty and the buttons
// at the front stay where they are.
#pragma once

#include <vector>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "platform/qt/RowBreaks.h"

class QAction;
class QToolBar;
class QToolButton;

namespace platform::qt {

class ButtonRows : public QWidget {
public:
    // Shown on the bar, in its orientation, with its icon size and button style.
    explicit ButtonRows(QToolBar* bar);

    // A button that shows and triggers the action, after the items already there.
    QToolButton* AddButton(QAction* action);
    // A separator between two groups of buttons; it never begins a row.
    QWidget* AddSeparator();
    void Clear();
    // Items were shown or hidden: the rows are made again.
    void Relayout();
    // The sets of buttons the bar comes to show: for each set, whether each item (by its place
    // among the items) is one of its buttons; a separator shows between two groups that keep
    // a button, as the bar shows it. The rows are made again by the next Relayout.
    void SetSets(std::vector<std::vector<bool>> sets);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Along the bar, and across it.
    int Along(const QSize& size) const;
    int Across(const QSize& size) const;
    QSize Sized(int along, int across) const;
    // The items shown, in their order.
    std::vector<QWidget*> Shown() const;
    // Whether each item shows now; and as it shows with the set's buttons.
    std::vector<bool> ShownNow() const;
    std::vector<bool> ShownWith(const std::vector<bool>& buttons) const;
    // The items shown, as the rows take them.
    std::vector<RowItem> RowItems(const std::vector<bool>& shown) const;
    // The rows at the length: the most that the items shown, or any set, take when each row is
    // filled before the next.
    int Rows(int length) const;
    // The items shown put in the rows.
    void Place();
    // Grows along the bar in its orientation.
    void FollowOrientation(Qt::Orientation orientation);
    int RowThickness() const;
    int Spacing() const;

    QPointer<QToolBar> bar_;
    std::vector<QPointer<QWidget>> items_;
    std::vector<bool> separator_;
    std::vector<std::vector<bool>> sets_;
    Qt::Orientation orientation_ = Qt::Horizontal;
    int rows_ = 1;
};

} // namespace platform::qt
