// Peers of dialogs made from templates: top-level dialogs, pages and the panes' forms share
// the template form; the top-level kind is a Qt dialog whose closing and keys go to the core.
#include <algorithm>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/core/CDialog.h"
#include "platform/qt/DialogFit.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/qt/TemplateForm.h"

namespace platform::qt {

namespace {

constexpr int kMargin = 11;
constexpr int kSpacing = 7;
// Dialogs narrower than this look cramped beside the main window.
constexpr int kMinimumDialogWidth = 340;

// A slot follows the visibility of the control in it, so hidden controls leave no gap.
struct FollowVisibility : QObject {
    QPointer<QWidget> box;
    bool eventFilter(QObject*, QEvent* e) override {
        if (!box) return false;
        if (e->type() == QEvent::HideToParent) box->hide();
        if (e->type() == QEvent::ShowToParent) box->show();
        return false;
    }
};

void SizeControl(QWidget* w, const ControlTemplate& c) {
    switch (c.kind) {
    case ControlKind::Edit:
        if (c.style & ES_MULTILINE)
            w->setMinimumSize(220, 72);
        else
            w->setMinimumWidth(160);
        break;
    case ControlKind::ComboBox:
    case ControlKind::Slider:
        w->setMinimumWidth(160);
        break;
    case ControlKind::ListBox:
    case ControlKind::TreeView:
        w->setMinimumSize(200, 120);
        break;
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        // Their text is their least size, whatever it becomes: a dialog is never laid out so
        // narrow that it cuts one. The style gives push buttons with a text 80 pixels at least.
        w->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        if (auto* drawn = dynamic_cast<SurfaceWidget*>(w)) {
            // An owner-drawn button paints its text itself, as wide as a push button's.
            QFontMetrics metrics(InterfaceFont());
            drawn->SetPreferredSize(
                QSize(std::max(80, metrics.horizontalAdvance(ToQString(c.text)) + 16),
                      metrics.height() + 10));
        }
        break;
    default:
        break;
    }
}

// The surface of a top-level dialog asks for the size its form wants: the size its controls
// need, however little of it the screen has room for.
class FormSurface : public SurfaceWidget {
public:
    explicit FormSurface(QWidget* parent) : SurfaceWidget(parent, RGB(240, 240, 240)) {}
    QSize sizeHint() const override {
        return layout() ? layout()->totalSizeHint() : SurfaceWidget::sizeHint();
    }
};

// A widget that stands aligned in its place; one whose height follows its width (a label that
// wraps) takes the place's whole width and the height its lines need there. Qt would size an
// aligned layout by its size hint, which for a wrapping label is its height at another width:
// beside a field, a prompt of three lines showed in the room of two, its first and last lines
// cut in half.
class AlignedItem : public QWidgetItem {
public:
    AlignedItem(QWidget* w, Qt::Alignment align) : QWidgetItem(w) { setAlignment(align); }
    void setGeometry(const QRect& r) override {
        const Qt::Alignment kept = alignment();
        if (widget() && widget()->hasHeightForWidth()) setAlignment(kept & Qt::AlignVertical_Mask);
        QWidgetItem::setGeometry(r);
        setAlignment(kept);
    }
};

bool Grows(const ControlTemplate& c) {
    return c.kind == ControlKind::ListBox || c.kind == ControlKind::TreeView ||
           (c.kind == ControlKind::Edit && (c.style & ES_MULTILINE));
}

} // namespace

TemplateForm::TemplateForm(QtWindowHost& host, QWidget* content, const DialogTemplate& t,
                           bool scrolls)
    : host_(host), content_(content), template_(&t), plan_(PlanDialog(t)) {
    slots_.resize(t.controls.size());
    for (std::size_t i = 0; i < t.controls.size(); ++i)
        slots_[i].id = t.controls[i].id;
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    outer->setSpacing(kSpacing + 4);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kSpacing + 3);
    grid->setVerticalSpacing(kSpacing);
    grid->setColumnStretch(1, 1);
    BuildInto(grid, plan_.body);
    // A form taller than its controls need keeps them at the top, unless one of them can use
    // the height (a list, a tree, a text of many lines).
    bool grows = std::any_of(t.controls.begin(), t.controls.end(), [](const ControlTemplate& c) {
        return c.kind == ControlKind::ListBox || c.kind == ControlKind::TreeView ||
               c.kind == ControlKind::Custom ||
               (c.kind == ControlKind::Edit && (c.style & ES_MULTILINE));
    });
    auto* body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(grid, grows ? 1 : 0);
    if (!grows) body->addStretch(1);
    if (scrolls) {
        // The body scrolls where the screen is too small for it; the buttons stay in view.
        auto* inner = new QWidget;
        inner->setLayout(body);
        auto* area = new BodyScrollArea;
        area->SetBody(inner);
        outer->addWidget(area, 1);
    } else {
        outer->addLayout(body, 1);
    }
    if (!plan_.buttons.empty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(kSpacing);
        row->addStretch(1);
        for (int index : plan_.buttons)
            row->addWidget(SlotBox(index));
        outer->addLayout(row);
    }
}

QWidget* TemplateForm::SlotBox(int index, Qt::Alignment align) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    slot.align = align;
    slot.box = box;
    const ControlTemplate& c = template_->controls[static_cast<std::size_t>(index)];
    if (c.kind == ControlKind::GroupBox) {
        // The members wait in the slot until the group box comes to frame them.
        slot.members = new QWidget(box);
        layout->addWidget(slot.members);
    }
    if (c.hidden) box->hide();
    return box;
}

void TemplateForm::BuildInto(QGridLayout* grid, const std::vector<LayoutItem>& items) {
    int row = grid->rowCount() == 1 && grid->count() == 0 ? 0 : grid->rowCount();
    for (const LayoutItem& item : items) {
        const auto& c = template_->controls;
        switch (item.kind) {
        case LayoutItem::Kind::Pair:
            grid->addWidget(SlotBox(item.controls[0], Qt::AlignLeft | Qt::AlignVCenter), row, 0);
            grid->addWidget(SlotBox(item.controls[1]), row, 1);
            ++row;
            break;
        case LayoutItem::Kind::Above:
            grid->addWidget(SlotBox(item.controls[0]), row++, 0, 1, 2);
            grid->addWidget(SlotBox(item.controls[1]), row, 0, 1, 2);
            if (Grows(c[static_cast<std::size_t>(item.controls[1])])) grid->setRowStretch(row, 1);
            ++row;
            break;
        case LayoutItem::Kind::Full:
            grid->addWidget(SlotBox(item.controls[0]), row, 0, 1, 2);
            if (Grows(c[static_cast<std::size_t>(item.controls[0])])) grid->setRowStretch(row, 1);
            ++row;
            break;
        default:
            grid->addWidget(Build(item), row++, 0, 1, 2);
            break;
        }
    }
}

QWidget* TemplateForm::Build(const LayoutItem& item) {
    switch (item.kind) {
    case LayoutItem::Kind::Group: {
        QWidget* box = SlotBox(item.controls[0]);
        Slot& slot = slots_[static_cast<std::size_t>(item.controls[0])];
        auto* grid = new QGridLayout(slot.members);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(kSpacing - 2);
        grid->setColumnStretch(1, 1);
        BuildInto(grid, item.children);
        return box;
    }
    case LayoutItem::Kind::Row: {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(kSpacing + 3);
        for (const LayoutItem& child : item.children) {
            if (child.kind == LayoutItem::Kind::Full || child.kind == LayoutItem::Kind::Above) {
                auto* cell = new QWidget;
                auto* grid = new QGridLayout(cell);
                grid->setContentsMargins(0, 0, 0, 0);
                BuildInto(grid, {child});
                layout->addWidget(cell, 1);
            } else {
                layout->addWidget(Build(child), child.kind == LayoutItem::Kind::Column ? 0 : 1);
            }
        }
        return row;
    }
    case LayoutItem::Kind::Buttons:
    case LayoutItem::Kind::Column: {
        auto* holder = new QWidget;
        QBoxLayout* layout = item.kind == LayoutItem::Kind::Buttons
                                 ? static_cast<QBoxLayout*>(new QHBoxLayout(holder))
                                 : new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(kSpacing - 1);
        for (int index : item.controls)
            layout->addWidget(SlotBox(index));
        layout->addStretch(1);
        return holder;
    }
    default: {
        auto* cell = new QWidget;
        auto* grid = new QGridLayout(cell);
        grid->setContentsMargins(0, 0, 0, 0);
        BuildInto(grid, {item});
        return cell;
    }
    }
}

bool TemplateForm::Place(CWnd& child, QtPeer& peer) {
    int index = -1;
    if (made_ < static_cast<int>(slots_.size()) &&
        slots_[static_cast<std::size_t>(made_)].id == child.GetDlgCtrlID() &&
        !slots_[static_cast<std::size_t>(made_)].widget) {
        index = made_++;
    } else {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].id == child.GetDlgCtrlID() && !slots_[i].widget &&
                static_cast<int>(i) < made_) {
                index = static_cast<int>(i);
                break;
            }
    }
    if (index < 0 || !peer.Widget()) return false;
    Fill(index, child, peer);
    return true;
}

void TemplateForm::Put(int index, QWidget* w) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    SizeControl(w, template_->controls[static_cast<std::size_t>(index)]);
    QLayout* layout = slot.box->layout();
    layout->addWidget(w);
    if (slot.align) {
        // addWidget gives the widget to the box; its item is replaced by one that aligns it.
        delete layout->takeAt(layout->indexOf(w));
        layout->addItem(new AlignedItem(w, slot.align));
    }
    slot.widget = w;
    if (auto* group = qobject_cast<QGroupBox*>(w); group && slot.members) {
        auto* inner = new QVBoxLayout(group);
        inner->addWidget(slot.members);
    }
}

void TemplateForm::Fill(int index, CWnd& child, QtPeer& peer) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    QWidget* w = peer.Widget();
    peer.SetManaged(true);
    Put(index, w);
    auto* follow = new FollowVisibility;
    follow->box = slot.box;
    follow->setParent(w);
    w->installEventFilter(follow);
    slot.box->setVisible(child.GetStyle() & WS_VISIBLE);
    w->setVisible(child.GetStyle() & WS_VISIBLE);
}

namespace {

// A widget of the kind the control's peer makes, with the template's text, to measure a form
// before its controls are made.
QWidget* StandIn(const ControlTemplate& c) {
    const QString text = ToQString(WithoutMnemonics(c.text));
    switch (c.kind) {
    case ControlKind::Static: {
        auto* label = new QLabel(text);
        label->setWordWrap(c.text.size() > kLongLabel ||
                           c.text.find(u'\n') != std::u16string::npos);
        return label;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(text);
    case ControlKind::PushButton:
        return new QPushButton(text);
    case ControlKind::CheckBox:
        return new QCheckBox(text);
    case ControlKind::RadioButton:
        return new QRadioButton(text);
    case ControlKind::Edit:
        if (c.style & ES_MULTILINE) return new QPlainTextEdit;
        return new QLineEdit;
    case ControlKind::ListBox:
        return new QListWidget;
    case ControlKind::TreeView:
        return new QTreeWidget;
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox;
        combo->setMinimumContentsLength(12);
        return combo;
    }
    default:
        return new QWidget;
    }
}

} // namespace

QSize TemplateForm::ExpectedSize(QtWindowHost& host, const DialogTemplate& t) {
    QWidget content;
    TemplateForm form(host, &content, t);
    for (std::size_t i = 0; i < t.controls.size(); ++i)
        form.Put(static_cast<int>(i), StandIn(t.controls[i]));
    return content.minimumSizeHint();
}

void TemplateForm::Remove(const CWnd& child) {
    HWND h = child.GetSafeHwnd();
    for (Slot& slot : slots_)
        if (slot.widget && BoundWindow(slot.widget) == h) {
            if (slot.members && slot.box) slot.box->layout()->addWidget(slot.members);
            slot.widget = nullptr;
        }
}

void TemplateForm::Report() {
    if (!content_) return;
    if (QLayout* layout = content_->layout()) layout->activate();
    for (Slot& slot : slots_)
        if (slot.widget) host_.ReportGeometry(slot.widget);
}

namespace {

// The dialog's Cancel, as its close box presses it.
void Cancel(HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd) return;
    CWnd* button = wnd->GetDlgItem(IDCANCEL);
    if (button && !button->IsWindowEnabled()) return;
    wnd->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     button ? static_cast<LPARAM>(button->GetSafeHwnd().value) : 0);
}

class DialogPeer : public QtPeer {
public:
    DialogPeer(QtWindowHost& host, CDialog& dialog) : QtPeer(host, dialog.GetSafeHwnd()) {
        bool child = dialog.GetStyle() & WS_CHILD;
        if (child) {
            content_ = new SurfaceWidget(nullptr, RGB(240, 240, 240));
            SetWidget(content_);
        } else {
            CWnd* owner = dialog.GetOwner();
            QtPeer* ownerPeer = owner ? PeerOf(*owner->GetTopLevelParent()) : nullptr;
            HWND h = dialog.GetSafeHwnd();
            auto* window =
                new CoreDialogWidget(ownerPeer ? ownerPeer->Widget() : nullptr, [h] { Cancel(h); });
            auto* layout = new QVBoxLayout(window);
            layout->setContentsMargins(0, 0, 0, 0);
            content_ = new FormSurface(window);
            layout->addWidget(content_);
            SetWidget(window);
            Bind(content_, dialog.GetSafeHwnd());
        }
        content_->SetPreferredSize(QSize(0, 0));
        content_->setFocusPolicy(Qt::NoFocus);
        if (const DialogTemplate* t = Resources().FindDialog(dialog.GetTemplateId()))
            form_ = std::make_unique<TemplateForm>(host, content_, *t, !child);
        if (!child) {
            KeepMinimumWidth();
            KeepDialogInWorkArea(Widget());
        }
        if (form_ && form_->Complete()) Settled(); // a template without controls
    }

    QWidget* ChildHost() const override { return content_; }
    SurfaceWidget* Surface() const override { return content_; }

    void Adopt(CWnd& child, QtPeer& peer) override {
        if (form_ && form_->Place(child, peer)) return;
        QtPeer::Adopt(child, peer);
        if (peer.Widget()) peer.Widget()->raise();
    }
    // Once the template's last control shows its text, the dialog takes its size, before its
    // initialisation runs and may ask for it.
    void ChildReady(CWnd&) override {
        if (form_ && form_->Complete() && !settled_) Settled();
    }
    void Orphan(CWnd& child, QtPeer&) override {
        if (form_) form_->Remove(child);
    }

    void Sync(CWnd& wnd, WindowChange what) override {
        if (what == WindowChange::Geometry && Widget() && Widget()->isWindow()) {
            CRect r;
            wnd.GetWindowRect(&r);
            // The program places dialogs; their size is the layout's.
            if (ToQRect(r).topLeft() != Widget()->geometry().topLeft() && !r.IsRectEmpty())
                PlaceDialog(host_, Widget(), QPoint(r.left, r.top));
            return;
        }
        QtPeer::Sync(wnd, what);
    }

private:
    // A width set on the widget would take the place of what its controls need, so the floor
    // goes into the layout, which takes the larger of the two.
    void KeepMinimumWidth() {
        if (QLayout* layout = content_->layout())
            layout->addItem(new QSpacerItem(kMinimumDialogWidth - 2 * kMargin, 0,
                                            QSizePolicy::Fixed, QSizePolicy::Fixed));
        else
            content_->setMinimumWidth(kMinimumDialogWidth);
    }

    void Settled() {
        QWidget* w = Widget();
        if (!w) return;
        settled_ = true;
        if (w->isWindow()) {
            auto applying = host_.Applying(w);
            w->resize(WantedSize(w));
            if (QWidget* owner = w->parentWidget()) {
                QRect area = owner->window()->geometry();
                w->setGeometry(
                    QRect(area.center() - QPoint(w->width() / 2, w->height() / 2), w->size()));
            }
            FitInWorkArea(w);
        }
        if (form_) form_->Report();
        host_.ReportGeometry(w);
    }

    QPointer<SurfaceWidget> content_;
    std::unique_ptr<TemplateForm> form_;
    bool settled_ = false;
};

} // namespace

std::unique_ptr<QtPeer> MakeDialogPeer(QtWindowHost& host, CWnd& wnd) {
    return std::make_unique<DialogPeer>(host, dynamic_cast<CDialog&>(wnd));
}

} // namespace platform::qt
