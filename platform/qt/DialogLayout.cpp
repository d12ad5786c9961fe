#include "platform/qt/DialogLayout.h"

#include <algorithm>

#include "platform/core/WinConst.h"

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

bool EndsWithColon(const std::u16string& text) {
    auto end = text.find_last_not_of(u' ');
    return end != std::u16string::npos && text[end] == u':';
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
            bool pairs =
                IsField(next) || (next.kind == Kind::Static && EndsWithColon(At(start).text));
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

} // namespace platform::qt
