#include "platform/qt/DialogLayout.h"

#include <algorithm>

#include <QtCore/QRegularExpression>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStyleOptionComboBox>

#include "platform/core/CButton.h"
#include "platform/core/WinConst.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Peers.h"

namespace platform::qt {

namespace {

using Kind = ControlKind;

bool IsPush(const ControlTemplate& c) {
    return c.kind == Kind::PushButton;
}

bool IsChoice(const ControlTemplate& c) {
    return c.kind == Kind::RadioButton || c.kind == Kind::CheckBox;
}

bool IsTall(const ControlTemplate& c) {
    return c.kind == Kind::ListBox || c.kind == Kind::TreeView ||
           (c.kind == Kind::Edit && (c.style & ES_MULTILINE));
}

bool IsField(const ControlTemplate& c) {
    return (c.kind == Kind::Edit && !(c.style & ES_MULTILINE)) || c.kind == Kind::ComboBox ||
           c.kind == Kind::Custom;
}

// A label names the value after it: "Name:", "Minimum - ", "N = ".
bool EndsAsLabel(const std::u16string& text) {
    auto end = text.find_last_not_of(u' ');
    return end != std::u16string::npos &&
           (text[end] == u':' || text[end] == u'-' || text[end] == u'=');
}

// A value a label names: not itself a label, nor a line of a legend ("Red X: incomplete").
// A label before a text of either kind heads the lines under it.
bool IsValue(const std::u16string& text) {
    return !EndsAsLabel(text) && text.find(u':') == std::u16string::npos;
}

class Planner {
public:
    explicit Planner(const DialogTemplate& t) : controls_(t.controls) {
        int n = static_cast<int>(controls_.size());
        // The trailing run of push buttons, and the standard answers anywhere, form the row
        // at the bottom.
        int first = n;
        while (first > 0 && IsPush(controls_[static_cast<std::size_t>(first - 1)]))
            --first;
        for (int i = 0; i < n; ++i) {
            const ControlTemplate& c = controls_[static_cast<std::size_t>(i)];
            if (IsPush(c) && (i >= first || IsDialogButton(c.id))) plan_.buttons.push_back(i);
        }
        for (int i = 0; i < n; ++i)
            if (!InBottomRow(i)) rest_.push_back(i);
    }

    DialogPlan Plan() {
        plan_.body = Body(0, static_cast<int>(rest_.size()));
        return std::move(plan_);
    }

private:
    bool InBottomRow(int index) const {
        return std::find(plan_.buttons.begin(), plan_.buttons.end(), index) != plan_.buttons.end();
    }
    const ControlTemplate& At(int pos) const {
        return controls_[static_cast<std::size_t>(rest_[static_cast<std::size_t>(pos)])];
    }
    int Index(int pos) const { return rest_[static_cast<std::size_t>(pos)]; }

    // Items for the controls rest_[from, to).
    std::vector<LayoutItem> Body(int from, int to) {
        std::vector<LayoutItem> items;
        int pos = from;
        while (pos < to) {
            LayoutItem item = Next(pos, to);
            // Group boxes that follow one another stand side by side, two to a row.
            if (item.kind == LayoutItem::Kind::Group && !items.empty() &&
                items.back().kind == LayoutItem::Kind::Group) {
                LayoutItem row{
                    LayoutItem::Kind::Row, {}, {std::move(items.back()), std::move(item)}};
                items.back() = std::move(row);
                continue;
            }
            items.push_back(std::move(item));
        }
        return items;
    }

    // The item that starts at pos; moves pos past it.
    LayoutItem Next(int& pos, int to) {
        const ControlTemplate& c = At(pos);
        int start = pos++;
        switch (c.kind) {
        case Kind::GroupBox:
            return Group(start, pos, to);
        case Kind::Static:
            return Label(start, pos, to);
        case Kind::PushButton:
            return PushRun(start, pos, to);
        default:
            if (IsTall(c))
                return WithButtons({LayoutItem::Kind::Full, {Index(start)}, {}}, pos, to);
            return {LayoutItem::Kind::Full, {Index(start)}, {}};
        }
    }

    LayoutItem Group(int start, int& pos, int to) {
        int end = pos;
        if (end < to && IsChoice(At(end))) {
            while (end < to && IsChoice(At(end)))
                ++end;
        } else {
            while (end < to && At(end).kind != Kind::GroupBox)
                ++end;
        }
        LayoutItem group{LayoutItem::Kind::Group, {Index(start)}, Body(pos, end)};
        pos = end;
        return group;
    }

    LayoutItem Label(int start, int& pos, int to) {
        if (pos < to) {
            const ControlTemplate& next = At(pos);
            // A label long enough to wrap goes over its field: beside it, it would take a
            // narrow column and more lines than its row gives.
            if (IsField(next) && At(start).text.size() > kLongLabel) {
                ++pos;
                return {LayoutItem::Kind::Above, {Index(start), Index(pos - 1)}, {}};
            }
            bool pairs = IsField(next) || (next.kind == Kind::Static &&
                                           EndsAsLabel(At(start).text) && IsValue(next.text));
            if (pairs) {
                ++pos;
                return {LayoutItem::Kind::Pair, {Index(start), Index(pos - 1)}, {}};
            }
            if (IsTall(next)) {
                ++pos;
                return WithButtons({LayoutItem::Kind::Above, {Index(start), Index(pos - 1)}, {}},
                                   pos, to);
            }
        }
        return {LayoutItem::Kind::Full, {Index(start)}, {}};
    }

    LayoutItem PushRun(int start, int& pos, int to) {
        LayoutItem row{LayoutItem::Kind::Buttons, {Index(start)}, {}};
        while (pos < to && IsPush(At(pos)))
            row.controls.push_back(Index(pos++));
        return row;
    }

    // A list followed by push buttons gets them in a column at its right.
    LayoutItem WithButtons(LayoutItem list, int& pos, int to) {
        if (pos >= to || !IsPush(At(pos))) return list;
        LayoutItem column{LayoutItem::Kind::Column, {}, {}};
        while (pos < to && IsPush(At(pos)))
            column.controls.push_back(Index(pos++));
        return {LayoutItem::Kind::Row, {}, {std::move(list), std::move(column)}};
    }

    const std::vector<ControlTemplate>& controls_;
    std::vector<int> rest_;
    DialogPlan plan_;
};

} // namespace

bool IsDialogButton(int id) {
    return (id >= IDOK && id <= IDHELP) || id == ID_HELP;
}

DialogPlan PlanDialog(const DialogTemplate& t) {
    return Planner(t).Plan();
}

namespace {

// The part of the widget (in its own coordinates) that its parents up to its window leave
// showing.
QRect ShownPart(const QWidget* w) {
    QRect part = w->rect();
    QPoint offset; // from the widget to the one looked at
    for (const QWidget* child = w; !child->isWindow() && child->parentWidget();
         child = child->parentWidget()) {
        offset += child->pos();
        part &= child->parentWidget()->rect().translated(-offset);
    }
    return part;
}

// The size of the text's lines in the font.
QSize TextSize(const QFontMetrics& metrics, const QString& text) {
    int width = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return QSize(width, metrics.height() * static_cast<int>(lines.size()));
}

QString Shown(const QString& text) {
    return ToQString(WithoutMnemonics(ToU16(text)));
}

// Where the widget shows its text, and the text; an empty text for widgets that show none.
struct TextPlace {
    QString text;
    QRect area;  // in the widget's coordinates
    QSize needs; // the text's own size
};

TextPlace LabelPlace(const QLabel& label) {
    TextPlace place{label.text(), label.contentsRect(), {}};
    const int inset = label.margin() + std::max(0, label.indent());
    place.area.adjust(inset, 0, -inset, 0);
    place.needs = TextSize(label.fontMetrics(), place.text);
    if (label.wordWrap()) {
        // A wrapped text needs the height its lines take at the width it has, and room for
        // its longest word.
        int longest = 0;
        for (const QString& word : place.text.split(QRegularExpression(QStringLiteral("\\s+"))))
            longest = std::max(longest, label.fontMetrics().horizontalAdvance(word));
        const int height = label.heightForWidth(label.width()) - 2 * label.margin();
        place.needs = QSize(longest, std::max(height, label.fontMetrics().height()));
    }
    return place;
}

TextPlace ButtonPlace(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button)) element = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(&button)) element = QStyle::SE_RadioButtonContents;
    QRect area = button.style()->subElementRect(element, &option, &button);
    if (element == QStyle::SE_PushButtonContents) {
        // The contents take the frame's width off each side already.
        area = area.intersected(button.rect());
    }
    return {Shown(button.text()), area, TextSize(button.fontMetrics(), Shown(button.text()))};
}

TextPlace GroupPlace(const QGroupBox& group) {
    // The title sits in the frame's top edge, a few pixels in from each end.
    const int inset = 8;
    QRect area(inset, 0, group.width() - 2 * inset, group.fontMetrics().height());
    return {Shown(group.title()), area, TextSize(group.fontMetrics(), Shown(group.title()))};
}

// An owner-drawn button draws its own text, centred, inside a frame.
TextPlace DrawnButtonPlace(const QWidget& w, const CWnd& wnd) {
    const QString text = Shown(ToQString(wnd.GetWindowText()));
    return {text, w.rect().adjusted(3, 3, -3, -3), TextSize(QFontMetrics(InterfaceFont()), text)};
}

// A drop list shows its current text in its field, beside the arrow.
TextPlace ComboPlace(const QComboBox& combo) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                QStyle::SC_ComboBoxEditField, &combo);
    const QString text = combo.currentText();
    return {text, field, TextSize(combo.fontMetrics(), text)};
}

// An edit box scrolls a long text sideways, but a line must show its full height.
TextPlace LineEditPlace(const QLineEdit& edit) {
    QRect area = edit.contentsRect().marginsRemoved(edit.textMargins());
    const QString text = edit.text().isEmpty() ? QStringLiteral("X") : edit.text();
    return {text, area, QSize(0, edit.fontMetrics().height())};
}

TextPlace PlaceOf(const QWidget& w, const CWnd& wnd) {
    if (auto* label = qobject_cast<const QLabel*>(&w); label && label->pixmap().isNull())
        return LabelPlace(*label);
    if (auto* combo = qobject_cast<const QComboBox*>(&w)) return ComboPlace(*combo);
    if (auto* edit = qobject_cast<const QLineEdit*>(&w)) return LineEditPlace(*edit);
    if (auto* button = qobject_cast<const QAbstractButton*>(&w)) return ButtonPlace(*button);
    if (auto* group = qobject_cast<const QGroupBox*>(&w)) return GroupPlace(*group);
    if (auto* button = dynamic_cast<const CButton*>(&wnd);
        button && button->GetButtonStyle() == BS_OWNERDRAW)
        return DrawnButtonPlace(w, wnd);
    return {};
}

} // namespace

std::vector<ClippedText> ClippedTexts(const CWnd& window) {
    std::vector<ClippedText> out;
    QtPeer* peer = PeerOf(window);
    QWidget* top = peer ? peer->Widget() : nullptr;
    if (!top) return out;
    for (const QWidget* w : top->findChildren<QWidget*>()) {
        const CWnd* wnd = CWnd::FromHandle(BoundWindow(w));
        if (!wnd || !w->isVisibleTo(top)) continue;
        TextPlace place = PlaceOf(*w, *wnd);
        if (place.text.trimmed().isEmpty()) continue;
        const QRect room = place.area & ShownPart(w);
        if (room.width() >= place.needs.width() && room.height() >= place.needs.height())
            continue;
        out.push_back({wnd->GetDlgCtrlID(), ToU16(place.text),
                       CSize(place.needs.width(), place.needs.height()),
                       CSize(std::max(0, room.width()), std::max(0, room.height()))});
    }
    return out;
}

} // namespace platform::qt
