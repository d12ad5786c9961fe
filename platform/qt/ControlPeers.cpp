// Peers of the controls: static texts, buttons, check boxes, radio buttons, group boxes, edits,
// list boxes, combo boxes and trees, each bound to its Qt widget both ways. The core keeps the
// state; a widget shows it, and what the user does to the widget reaches the core through the
// control's user calls, after which the widget shows the core's state again.
#include <algorithm>
#include <functional>
#include <memory>

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtGui/QCursor>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/core/CButton.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CEdit.h"
#include "platform/core/CListBox.h"
#include "platform/core/CRichEditCtrl.h"
#include "platform/core/CSliderCtrl.h"
#include "platform/core/CTreeCtrl.h"
#include "platform/core/Resources.h"
#include "platform/qt/DialogLayout.h"
#include "platform/qt/EditText.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtWindowHost.h"

namespace platform::qt {

namespace {

// Peers of one widget class; the widget stays until the peer goes.
template <typename W> class WidgetPeer : public QtPeer {
public:
    WidgetPeer(QtWindowHost& host, CWnd& wnd, W* widget) : QtPeer(host, wnd.GetSafeHwnd()) {
        widget_ = widget;
        SetWidget(widget);
    }
    // Controls pass the input their handlers did not take to the native widget.
    bool DefaultInput(CWnd&, const MSG&) override { return true; }

protected:
    template <typename T> T* As() const { return dynamic_cast<T*>(Window()); }
    QPointer<W> widget_;
};

// Long texts wrap, as a static control's do; short ones keep to one line.
bool Wraps(const std::u16string& text) {
    return text.size() > kLongLabel || text.find(u'\n') != std::u16string::npos;
}

// A label that asks, besides the room its own text needs, for the room of the texts it will
// come to show (CStatic::SetRoomFor), each laid out as the label lays out its own.
class RoomLabel : public QLabel {
public:
    void SetRoom(const std::vector<std::u16string>& texts) {
        if (texts == room_) return;
        room_ = texts;
        measuredFor_ = QFont();
        measured_ = QSize();
        updateGeometry();
    }
    QSize sizeHint() const override { return QLabel::sizeHint().expandedTo(Room()); }
    QSize minimumSizeHint() const override { return QLabel::minimumSizeHint().expandedTo(Room()); }
    int heightForWidth(int width) const override {
        return std::max(QLabel::heightForWidth(width), Room().height());
    }

private:
    QSize Room() const {
        if (room_.empty()) return {};
        if (measured_.isValid() && measuredFor_ == font()) return measured_;
        QLabel scratch;
        scratch.setFont(font());
        scratch.setTextFormat(Qt::PlainText);
        scratch.setAlignment(alignment());
        scratch.setContentsMargins(contentsMargins());
        QSize room(0, 0);
        for (const std::u16string& t : room_) {
            scratch.setWordWrap(Wraps(t));
            scratch.setText(ToQString(WithoutMnemonics(t)));
            room = room.expandedTo(scratch.sizeHint());
        }
        measuredFor_ = font();
        measured_ = room;
        return room;
    }

    std::vector<std::u16string> room_;
    mutable QFont measuredFor_;
    mutable QSize measured_;
};

class StaticPeer : public WidgetPeer<QLabel> {
public:
    StaticPeer(QtWindowHost& host, CStatic& wnd) : WidgetPeer(host, wnd, new RoomLabel) {
        unsigned align = wnd.GetStyle() & 0x3;
        widget_->setAlignment((align == SS_CENTER  ? Qt::AlignHCenter
                               : align == SS_RIGHT ? Qt::AlignRight
                                                   : Qt::AlignLeft) |
                              Qt::AlignVCenter);
        widget_->setTextFormat(Qt::PlainText);
    }
    void Sync(CWnd& wnd, WindowChange what) override {
        if (what != WindowChange::Text) return QtPeer::Sync(wnd, what);
        std::u16string text = wnd.GetWindowText();
        widget_->setText(ToQString(WithoutMnemonics(text)));
        std::vector<std::u16string> room;
        if (const auto* control = dynamic_cast<CStatic*>(&wnd)) room = control->RoomFor();
        // A label that will come to wrap is laid out as one from the start: the window then
        // keeps the same layout, not only the same room, as the text changes.
        widget_->setWordWrap(Wraps(text) || std::any_of(room.begin(), room.end(), Wraps));
        static_cast<RoomLabel*>(widget_.data())->SetRoom(room);
    }
};

class GroupBoxPeer : public WidgetPeer<QGroupBox> {
public:
    GroupBoxPeer(QtWindowHost& host, CButton& wnd) : WidgetPeer(host, wnd, new QGroupBox) {}
    void Sync(CWnd& wnd, WindowChange what) override {
        switch (what) {
        case WindowChange::Text:
            widget_->setTitle(ToQString(WithoutMnemonics(wnd.GetWindowText())));
            break;
        case WindowChange::Enabled:
            // A group box's controls are its siblings, which keep their own state; only the
            // frame's title follows.
            widget_->setStyleSheet(wnd.IsWindowEnabled()
                                       ? QString()
                                       : QStringLiteral("QGroupBox::title { color: gray; }"));
            break;
        default:
            QtPeer::Sync(wnd, what);
        }
    }
};

// Push buttons, check boxes and radio buttons: a click reaches the core's Click, which changes
// the state of the automatic kinds and tells the parent; the widget then shows the core's state.
template <typename W> class ButtonPeer : public WidgetPeer<W> {
public:
    ButtonPeer(QtWindowHost& host, CButton& wnd, W* widget) : WidgetPeer<W>(host, wnd, widget) {
        widget->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(widget, &QAbstractButton::clicked, this->Guard(), [this] {
            if (auto* button = this->template As<CButton>()) {
                HWND h = button->GetSafeHwnd();
                button->Click();
                if (CWnd* still = CWnd::FromHandle(h)) this->Refresh(*still);
            }
            Host().Settle();
        });
    }
    void Sync(CWnd& wnd, WindowChange what) override {
        if (what == WindowChange::Text)
            ShowText(wnd.GetWindowText());
        else if (what == WindowChange::Style)
            Style(wnd);
        else
            QtPeer::Sync(wnd, what);
    }
    void Refresh(CWnd& wnd) override {
        auto* button = dynamic_cast<CButton*>(&wnd);
        if (!button) return;
        auto applying = this->host_.Applying(this->widget_);
        if (auto* check = qobject_cast<QCheckBox*>(this->widget_)) {
            check->setCheckState(button->GetCheck() == BST_CHECKED         ? Qt::Checked
                                 : button->GetCheck() == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                                           : Qt::Unchecked);
        } else if (auto* radio = qobject_cast<QRadioButton*>(this->widget_)) {
            radio->setChecked(button->GetCheck() == BST_CHECKED);
        }
    }

private:
    // The text shows its mnemonic underlined, but the widget takes no shortcut from it: Alt
    // with the letter is the dialog's (HandleDialogKeys), which knows the labels, the letters
    // that several controls share and the ones nothing carries.
    void ShowText(const std::u16string& text) {
        this->widget_->setText(ToQString(text));
        this->widget_->setShortcut(QKeySequence());
    }

    void Style(CWnd& wnd) {
        auto* button = dynamic_cast<CButton*>(&wnd);
        if (auto* push = qobject_cast<QPushButton*>(this->widget_); push && button)
            push->setDefault(button->GetButtonStyle() == BS_DEFPUSHBUTTON);
        if (auto* check = qobject_cast<QCheckBox*>(this->widget_); check && button)
            check->setTristate(button->GetButtonStyle() == BS_3STATE ||
                               button->GetButtonStyle() == BS_AUTO3STATE);
    }
};

std::unique_ptr<QtPeer> MakeButtonPeer(QtWindowHost& host, CButton& button) {
    unsigned type = button.GetButtonStyle();
    if (type == BS_GROUPBOX) return std::make_unique<GroupBoxPeer>(host, button);
    // An owner-drawn button paints itself and takes the mouse like any window it draws.
    if (type == BS_OWNERDRAW) return MakeSurfacePeer(host, button);
    if (button.IsCheckBox()) {
        auto peer = std::make_unique<ButtonPeer<QCheckBox>>(host, button, new QCheckBox);
        peer->Sync(button, WindowChange::Style);
        return peer;
    }
    if (button.IsRadio()) {
        auto* radio = new QRadioButton;
        // The core keeps radio groups; Qt's own exclusiveness would fight it.
        radio->setAutoExclusive(false);
        return std::make_unique<ButtonPeer<QRadioButton>>(host, button, radio);
    }
    auto* push = new QPushButton;
    push->setAutoDefault(false);
    auto peer = std::make_unique<ButtonPeer<QPushButton>>(host, button, push);
    peer->Sync(button, WindowChange::Style);
    return peer;
}

// Text positions: the core counts a line break as CR LF, Qt as one character.
int ToQtPosition(const std::u16string& text, int pos) {
    int crs = 0;
    for (int i = 0; i < pos && i < static_cast<int>(text.size()); ++i)
        if (text[static_cast<std::size_t>(i)] == u'\r') ++crs;
    return pos - crs;
}

int ToCorePosition(const std::u16string& text, int pos) {
    int qt = 0;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        if (qt == pos) return i;
        if (text[static_cast<std::size_t>(i)] != u'\r') ++qt;
    }
    return static_cast<int>(text.size());
}

std::u16string WithoutCr(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text)
        if (c != u'\r') out.push_back(c);
    return out;
}

std::u16string WithCrLf(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'\n') out.push_back(u'\r');
        out.push_back(c);
    }
    return out;
}

// The colour an edit box is filled with: a rich box's own, else a read-only box stands on the
// dialog's colour, as Windows draws one, where Qt would fill it as white as a box that takes
// typing; a disabled box keeps the style's look.
void PaintBoxBase(QWidget& widget, CWnd& wnd) {
    const QPalette standard = QApplication::palette(&widget);
    QPalette palette = widget.palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, standard.color(group, QPalette::Base));
    if (auto* rich = dynamic_cast<CRichEditCtrl*>(&wnd); rich && rich->HasBackgroundColor()) {
        const COLORREF c = rich->GetBackgroundColor();
        palette.setColor(QPalette::Base, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    } else if (wnd.GetStyle() & ES_READONLY) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::Base, standard.color(group, QPalette::Window));
    }
    widget.setPalette(palette);
}

// Edits: typing goes through the core's editing (the limit, the number and case styles, the
// change notification); navigation, selection and the clipboard keys stay with the widget, and
// whatever the widget changes on its own (a paste, an undo) is handed to the core.
template <typename W> class EditPeer : public WidgetPeer<W> {
public:
    EditPeer(QtWindowHost& host, CEdit& wnd, W* widget) : WidgetPeer<W>(host, wnd, widget) {
        widget->setFocusPolicy(Qt::StrongFocus);
    }

    bool DefaultInput(CWnd& wnd, const MSG& msg) override {
        auto* edit = dynamic_cast<CEdit*>(&wnd);
        if (!edit) return true;
        if (msg.message == WM_CHAR) {
            auto ch = static_cast<char16_t>(msg.wParam);
            if (ch < 0x20 && ch != u'\b' && ch != u'\r') return true; // the widget's shortcuts
            TakeSelection(*edit);
            HWND h = edit->GetSafeHwnd();
            edit->TypeChar(ch); // its change notification may do anything, even destroy it
            if (CWnd* still = CWnd::FromHandle(h)) Host().MarkDirty(*still);
            return false;
        }
        if ((msg.message == WM_KEYDOWN) && msg.wParam == static_cast<WPARAM>(VK_DELETE)) {
            TakeSelection(*edit);
            HWND h = edit->GetSafeHwnd();
            edit->PressKey(VK_DELETE);
            if (CWnd* still = CWnd::FromHandle(h)) Host().MarkDirty(*still);
            return false;
        }
        return true;
    }

    void Sync(CWnd& wnd, WindowChange what) override {
        if (what == WindowChange::Text) {
            ShowText(wnd);
        } else if (what == WindowChange::Style) {
            Style(wnd);
        } else {
            QtPeer::Sync(wnd, what);
        }
    }

    void Refresh(CWnd& wnd) override {
        auto* edit = dynamic_cast<CEdit*>(&wnd);
        if (!edit || !this->widget_) return;
        ShowText(wnd);
        int start = 0, end = 0;
        edit->GetSel(start, end);
        ShowSelection(edit->GetWindowText(), start, end);
    }

protected:
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
    virtual void ShowSelection(const std::u16string& text, int start, int end) = 0;
    virtual std::pair<int, int> Selection() const = 0;
    virtual void Style(CWnd& wnd) = 0;

    void ShowText(CWnd& wnd) {
        if (!this->widget_) return;
        QString text = ToQString(ForWidget(wnd.GetWindowText()));
        if (Text() == text) return;
        auto applying = this->host_.Applying(this->widget_);
        SetText(text);
    }

    // The widget's selection, given to the core before the core edits.
    void TakeSelection(CEdit& edit) {
        auto [start, end] = Selection();
        std::u16string text = edit.GetWindowText();
        int a = ToCorePosition(text, start), b = ToCorePosition(text, end);
        int s = 0, e = 0;
        edit.GetSel(s, e);
        if (s == a && e == b) return;
        auto reporting = this->host_.Reporting(&edit);
        edit.SetSel(a, b);
    }

    // The widget's text changed by the user other than by typing: the range it replaced, as
    // the core takes a paste.
    void TextChanged() {
        auto* edit = this->template As<CEdit>();
        if (!edit || this->host_.IsApplying(this->widget_)) return;
        const std::u16string before = edit->GetWindowText();
        const std::u16string after = ForCore(ToU16(Text()));
        if (after == before) return;
        const TextChange change =
            ChangeBetween(before, after, !(edit->GetStyle() & ES_MULTILINE), edit->GetLimitText());
        HWND h = edit->GetSafeHwnd();
        {
            auto reporting = this->host_.Reporting(edit);
            edit->SetSel(change.start, change.end);
            edit->SetModify(true);
            edit->ReplaceSel(change.inserted);
        }
        if (CWnd* still = CWnd::FromHandle(h)) Host().MarkDirty(*still);
        Host().Settle();
    }

    void SelectionChanged() {
        auto* edit = this->template As<CEdit>();
        if (!edit || this->host_.IsApplying(this->widget_)) return;
        TakeSelection(*edit);
    }

    virtual std::u16string ForWidget(const std::u16string& text) const { return text; }
    virtual std::u16string ForCore(const std::u16string& text) const { return text; }
};

class LineEditPeer : public EditPeer<QLineEdit> {
public:
    LineEditPeer(QtWindowHost& host, CEdit& wnd) : EditPeer(host, wnd, new QLineEdit) {
        QObject::connect(widget_, &QLineEdit::textChanged, Guard(), [this] { TextChanged(); });
        QObject::connect(widget_, &QLineEdit::selectionChanged, Guard(),
                         [this] { SelectionChanged(); });
        QObject::connect(widget_, &QLineEdit::cursorPositionChanged, Guard(),
                         [this] { SelectionChanged(); });
        Style(wnd);
    }

protected:
    QString Text() const override { return widget_->text(); }
    void SetText(const QString& text) override { widget_->setText(text); }
    std::pair<int, int> Selection() const override {
        if (!widget_->hasSelectedText())
            return {widget_->cursorPosition(), widget_->cursorPosition()};
        int start = widget_->selectionStart();
        return {start, start + widget_->selectionLength()};
    }
    void ShowSelection(const std::u16string&, int start, int end) override {
        auto applying = host_.Applying(widget_);
        if (start == end)
            widget_->setCursorPosition(start);
        else
            widget_->setSelection(start, end - start);
    }
    void Style(CWnd& wnd) override {
        unsigned style = wnd.GetStyle();
        PaintBoxBase(*widget_, wnd);
        widget_->setReadOnly(style & ES_READONLY);
        widget_->setEchoMode(style & ES_PASSWORD ? QLineEdit::Password : QLineEdit::Normal);
        unsigned align = style & 0x3;
        widget_->setAlignment((align == ES_CENTER  ? Qt::AlignHCenter
                               : align == ES_RIGHT ? Qt::AlignRight
                                                   : Qt::AlignLeft) |
                              Qt::AlignVCenter);
        if (auto* edit = dynamic_cast<CEdit*>(&wnd))
            widget_->setMaxLength(std::min(edit->GetLimitText(), kMostTyped));
    }
};

// The widget of a multi-line box. Qt's text control (6.4) reads the first of a pasted source's
// formats without asking whether it has one, and the X clipboard holding nothing is such a
// source: a paste into an empty clipboard crashed. The box holds plain text, so a paste or a drop
// takes the source's text, or nothing, and no more of it than the box has room for.
class PlainTextBox : public QPlainTextEdit {
public:
    void SetMaxLength(int most) { maxLength_ = most; }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return source && source->hasText();
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (!canInsertFromMimeData(source)) return;
        QString text = source->text();
        const auto kept = toPlainText().size() - textCursor().selectedText().size();
        text.truncate(std::max<qsizetype>(0, maxLength_ - kept));
        insertPlainText(text);
    }

private:
    int maxLength_ = kMostTyped;
};

class TextEditPeer : public EditPeer<PlainTextBox> {
public:
    TextEditPeer(QtWindowHost& host, CEdit& wnd) : EditPeer(host, wnd, new PlainTextBox) {
        QObject::connect(widget_, &QPlainTextEdit::textChanged, Guard(), [this] { TextChanged(); });
        QObject::connect(widget_, &QPlainTextEdit::cursorPositionChanged, Guard(),
                         [this] { SelectionChanged(); });
        // Select All leaves the caret where it was when it stood at the end already: only the
        // selection tells, and typing then replaces it.
        QObject::connect(widget_, &QPlainTextEdit::selectionChanged, Guard(),
                         [this] { SelectionChanged(); });
        widget_->setTabChangesFocus(true);
        Style(wnd);
    }

protected:
    QString Text() const override { return widget_->toPlainText(); }
    void SetText(const QString& text) override { widget_->setPlainText(text); }
    std::pair<int, int> Selection() const override {
        QTextCursor c = widget_->textCursor();
        return {c.selectionStart(), c.selectionEnd()};
    }
    void ShowSelection(const std::u16string& text, int start, int end) override {
        auto applying = host_.Applying(widget_);
        QTextCursor c = widget_->textCursor();
        c.setPosition(ToQtPosition(text, start));
        c.setPosition(ToQtPosition(text, end), QTextCursor::KeepAnchor);
        widget_->setTextCursor(c);
    }
    void Style(CWnd& wnd) override {
        unsigned style = wnd.GetStyle();
        PaintBoxBase(*widget_, wnd);
        widget_->setReadOnly(style & ES_READONLY);
        widget_->setLineWrapMode(style & ES_AUTOHSCROLL ? QPlainTextEdit::NoWrap
                                                        : QPlainTextEdit::WidgetWidth);
        if (auto* edit = dynamic_cast<CEdit*>(&wnd))
            widget_->SetMaxLength(std::min(edit->GetLimitText(), kMostTyped));
    }
    std::u16string ForWidget(const std::u16string& text) const override { return WithoutCr(text); }
    std::u16string ForCore(const std::u16string& text) const override { return WithCrLf(text); }
};

class ListBoxPeer : public WidgetPeer<QListWidget> {
public:
    ListBoxPeer(QtWindowHost& host, CListBox& wnd) : WidgetPeer(host, wnd, new QListWidget) {
        unsigned style = wnd.GetStyle();
        widget_->setSelectionMode(style & LBS_NOSEL         ? QAbstractItemView::NoSelection
                                  : style & LBS_EXTENDEDSEL ? QAbstractItemView::ExtendedSelection
                                  : style & LBS_MULTIPLESEL ? QAbstractItemView::MultiSelection
                                                            : QAbstractItemView::SingleSelection);
        widget_->setUniformItemSizes(true);
        QObject::connect(widget_, &QListWidget::itemSelectionChanged, Guard(),
                         [this] { SelectionChanged(); });
        QObject::connect(widget_, &QListWidget::itemDoubleClicked, Guard(),
                         [this](QListWidgetItem* item) { DoubleClicked(widget_->row(item)); });
    }

    void Refresh(CWnd& wnd) override {
        auto* list = dynamic_cast<CListBox*>(&wnd);
        if (!list || !widget_) return;
        auto applying = host_.Applying(widget_);
        const ListItems& items = list->Items();
        bool same = widget_->count() == items.Count();
        for (int i = 0; same && i < items.Count(); ++i)
            same = widget_->item(i)->text() == ToQString(items[i].text);
        if (!same) {
            widget_->clear();
            for (int i = 0; i < items.Count(); ++i)
                widget_->addItem(ToQString(items[i].text));
        }
        if (list->IsMultipleSelection()) {
            for (int i = 0; i < items.Count(); ++i)
                widget_->item(i)->setSelected(items[i].selected);
            if (list->GetCaretIndex() >= 0 && list->GetCaretIndex() < items.Count())
                widget_->setCurrentRow(list->GetCaretIndex(), QItemSelectionModel::NoUpdate);
        } else {
            int sel = list->GetCurSel();
            if (sel >= 0) {
                widget_->setCurrentRow(sel);
                widget_->scrollToItem(widget_->item(sel));
            } else {
                widget_->clearSelection();
                widget_->setCurrentRow(-1);
            }
        }
    }

private:
    void SelectionChanged() {
        auto* list = As<CListBox>();
        if (!list || host_.IsApplying(widget_)) return;
        HWND h = list->GetSafeHwnd();
        if (list->IsMultipleSelection()) {
            // The user's selection, item by item, as the clicks that make it.
            for (int i = 0; i < widget_->count(); ++i) {
                CListBox* still = dynamic_cast<CListBox*>(CWnd::FromHandle(h));
                if (!still || i >= still->GetCount()) break;
                if ((still->GetSel(i) > 0) != widget_->item(i)->isSelected()) still->UserSelect(i);
            }
        } else {
            int row = widget_->currentRow();
            auto selected = widget_->selectedItems();
            if (!selected.isEmpty()) row = widget_->row(selected.first());
            if (row >= 0 && row != list->GetCurSel()) list->UserSelect(row);
        }
        if (CWnd* still = CWnd::FromHandle(h)) Host().MarkDirty(*still);
        Host().Settle();
    }

    void DoubleClicked(int row) {
        auto* list = As<CListBox>();
        if (!list || row < 0) return;
        if (!list->IsMultipleSelection()) {
            list->UserDoubleClick(row);
        } else if ((list->GetStyle() & LBS_NOTIFY) && list->GetParent()) {
            list->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(list->GetDlgCtrlID(), LBN_DBLCLK),
                                           static_cast<LPARAM>(list->GetSafeHwnd().value));
        }
        Host().Settle();
    }
};

// Sends a copy of the key to the widget that has the keyboard now, or that has the focus in the
// window (a popup that closes may leave no window active for a moment).
void KeyToFocusNow(const QKeyEvent& event, QWidget* window) {
    QWidget* now = QApplication::focusWidget();
    if ((!now || !now->isVisible()) && window) now = window->focusWidget();
    if (!now || !now->isVisible()) return;
    std::unique_ptr<QEvent> again(event.clone());
    QCoreApplication::sendEvent(now, again.get());
}

// The keys of a combo box's open list. Tab and Shift+Tab take the item shown, as Return does,
// and go on as from the box itself (to the next control, or a grid's next cell), where the list
// would keep them. Keys the display sent to the list before it closed that reach it after
// (typed on at once) go where the keyboard is now, not to a list nobody sees; the key that
// closed it (Return, Escape) stays the list's.
class OpenListKeys : public QObject {
public:
    OpenListKeys(QComboBox* combo, std::function<void(int)> choose)
        : QObject(combo), combo_(combo), choose_(std::move(choose)) {
        combo->view()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Only keys: the list hears other events while the box is being destroyed.
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !combo_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt asks whether a key is a shortcut just before it hands the key over: a key the open
        // list was asked about is the list's, whatever the list did with the question (Return
        // and Escape close it then).
        const bool ownKey = type == QEvent::KeyPress && key->key() == askedKey_;
        askedKey_ =
            type == QEvent::ShortcutOverride && combo_->view()->isVisible() ? key->key() : 0;
        if (combo_->view()->isVisible())
            return type == QEvent::KeyPress && IsTab(*key) && TakeShown(*key);
        if (type != QEvent::KeyPress || ownKey) return false;
        KeyToFocusNow(*key, combo_->window());
        return true;
    }

private:
    static bool IsTab(const QKeyEvent& key) {
        return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
               !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
    bool TakeShown(const QKeyEvent& tab) {
        const QModelIndex shown = combo_->view()->currentIndex();
        combo_->hidePopup();
        if (shown.isValid() && (shown.flags() & Qt::ItemIsEnabled)) {
            combo_->setCurrentIndex(shown.row());
            // The choice may end the box (a grid's editor, whose widget goes later).
            choose_(shown.row());
        }
        // The box has the keyboard back, or what took its place once the choice ended it.
        KeyToFocusNow(tab, combo_ ? combo_->window() : nullptr);
        return true;
    }

    QPointer<QComboBox> combo_;
    std::function<void(int)> choose_;
    // The key the open list was last asked about as a shortcut, until it is handed over.
    int askedKey_ = 0;
};

class ComboBoxPeer : public WidgetPeer<QComboBox> {
public:
    ComboBoxPeer(QtWindowHost& host, CComboBox& wnd) : WidgetPeer(host, wnd, new QComboBox) {
        widget_->setEditable(!wnd.IsDropDownList());
        widget_->setInsertPolicy(QComboBox::NoInsert);
        widget_->setFocusPolicy(Qt::StrongFocus);
        widget_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        widget_->setMinimumContentsLength(12);
        QObject::connect(widget_, &QComboBox::activated, Guard(),
                         [this](int index) { Chosen(index); });
        new OpenListKeys(widget_, [h = wnd.GetSafeHwnd()](int index) {
            if (auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(h)))
                if (auto* peer = dynamic_cast<ComboBoxPeer*>(PeerOf(*combo))) peer->Chosen(index);
        });
        if (QLineEdit* line = widget_->lineEdit()) {
            QObject::connect(line, &QLineEdit::textEdited, Guard(), [this](const QString& text) {
                auto* combo = As<CComboBox>();
                if (!combo || host_.IsApplying(widget_)) return;
                const std::u16string shown = ToU16(text);
                const std::u16string before = combo->GetWindowText();
                const std::u16string taken =
                    ChangeBetween(before, shown, true, combo->GetLimitText()).AppliedTo(before);
                {
                    auto reporting = host_.Reporting(combo);
                    combo->UserEditText(taken);
                }
                // A paste the box cut shows as the box took it.
                if (taken != shown) host_.MarkDirty(*combo);
                Host().Settle();
            });
        }
    }

    void Sync(CWnd& wnd, WindowChange what) override {
        if (what == WindowChange::Text)
            host_.MarkDirty(wnd);
        else
            QtPeer::Sync(wnd, what);
    }

    // The user chose the item at the index.
    void Chosen(int index) {
        if (auto* combo = As<CComboBox>()) {
            HWND h = combo->GetSafeHwnd();
            combo->UserSelect(index);
            if (CWnd* still = CWnd::FromHandle(h)) Host().MarkDirty(*still);
        }
        Host().Settle();
    }

    void Refresh(CWnd& wnd) override {
        auto* combo = dynamic_cast<CComboBox*>(&wnd);
        if (!combo || !widget_) return;
        auto applying = host_.Applying(widget_);
        const ListItems& items = combo->Items();
        bool same = widget_->count() == items.Count();
        for (int i = 0; same && i < items.Count(); ++i)
            same = widget_->itemText(i) == ToQString(items[i].text);
        if (!same) {
            widget_->clear();
            for (int i = 0; i < items.Count(); ++i)
                widget_->addItem(ToQString(items[i].text));
        }
        // Qt sets the edit field to the item's text even when the index stays: a field being
        // typed in would lose its selection and cursor on every key.
        if (widget_->currentIndex() != combo->GetCurSel())
            widget_->setCurrentIndex(combo->GetCurSel());
        if (widget_->isEditable()) {
            QString text = ToQString(combo->GetWindowText());
            if (widget_->currentText() != text) widget_->setEditText(text);
            // Setting the length sets the text again, which drops the selection.
            const int most = std::min(combo->GetLimitText(), kMostTyped);
            if (widget_->lineEdit()->maxLength() != most) widget_->lineEdit()->setMaxLength(most);
        }
    }
};

constexpr int kItemRole = Qt::UserRole + 1;

// The tree's image at the index, cut from its bitmap with white as the mask colour.
QIcon TreeIcon(const CTreeCtrl& tree, int index) {
    const Image* bitmap = Resources().FindBitmap(tree.GetImageBitmap());
    int width = tree.GetImageWidth();
    if (!bitmap || width <= 0 || index < 0 || (index + 1) * width > bitmap->width) return {};
    QImage slice = ToQImage(*bitmap)
                       .copy(index * width, 0, width, bitmap->height)
                       .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < slice.height(); ++y)
        for (int x = 0; x < slice.width(); ++x)
            if ((slice.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) slice.setPixel(x, y, 0);
    return QIcon(QPixmap::fromImage(slice));
}

class TreePeer : public WidgetPeer<QTreeWidget> {
public:
    TreePeer(QtWindowHost& host, CTreeCtrl& wnd) : WidgetPeer(host, wnd, new QTreeWidget) {
        widget_->setHeaderHidden(true);
        widget_->setColumnCount(1);
        widget_->setRootIsDecorated(wnd.GetStyle() & TVS_LINESATROOT);
        // The core finds the row under a point from its top row: it follows the rows the
        // user scrolled away, one scroll step per row.
        widget_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        QObject::connect(widget_->verticalScrollBar(), &QScrollBar::valueChanged, Guard(),
                         [this](int row) {
                             if (auto* tree = As<CTreeCtrl>()) tree->SetTopRow(row);
                         });
        // The rows' area is the tree's client area: it moves inside the frame as the bars
        // come and go.
        AlsoWatch(widget_->viewport());
        QObject::connect(widget_, &QTreeWidget::currentItemChanged, Guard(),
                         [this](QTreeWidgetItem* item) {
                             UserAct(item, [](CTreeCtrl& t, HTREEITEM i) { t.UserSelect(i); });
                         });
        QObject::connect(widget_, &QTreeWidget::itemDoubleClicked, Guard(),
                         [this](QTreeWidgetItem* item) {
                             UserAct(item, [](CTreeCtrl& t, HTREEITEM i) { t.UserDoubleClick(i); });
                         });
        QObject::connect(widget_, &QTreeWidget::itemExpanded, Guard(), [this](QTreeWidgetItem* i) {
            UserAct(
                i, [](CTreeCtrl& t, HTREEITEM item) { t.Expand(item, TVE_EXPAND); }, true);
        });
        QObject::connect(widget_, &QTreeWidget::itemCollapsed, Guard(), [this](QTreeWidgetItem* i) {
            UserAct(
                i, [](CTreeCtrl& t, HTREEITEM item) { t.Expand(item, TVE_COLLAPSE); }, true);
        });
        // The in-place label editor: a typed text ends the edit, a closed editor cancels it.
        QObject::connect(widget_, &QTreeWidget::itemChanged, Guard(),
                         [this](QTreeWidgetItem* node, int) { EndEdit(node, true); });
        QObject::connect(widget_->itemDelegate(), &QAbstractItemDelegate::closeEditor, Guard(),
                         [this] { EndEdit(nullptr, false); });
        Look(wnd);
    }

    QWidget* InputOrigin() const override { return widget_ ? widget_->viewport() : nullptr; }
    // Client coordinates count from the rows' area, for children as for the mouse.
    QWidget* ClientOrigin() const override { return InputOrigin(); }

    void Sync(CWnd& wnd, WindowChange what) override {
        if (what != WindowChange::Style) return WidgetPeer::Sync(wnd, what);
        if (auto* tree = dynamic_cast<CTreeCtrl*>(&wnd)) Look(*tree);
    }

    void Refresh(CWnd& wnd) override {
        auto* tree = dynamic_cast<CTreeCtrl*>(&wnd);
        if (!tree || !widget_) return;
        auto applying = host_.Applying(widget_);
        // Rebuilding the items (a drop highlight during a drag does) keeps the rows in view.
        const int top = widget_->verticalScrollBar()->value();
        widget_->clear();
        QTreeWidgetItem* current = nullptr;
        QTreeWidgetItem* editing = nullptr;
        std::function<void(HTREEITEM, QTreeWidgetItem*)> add = [&](HTREEITEM first,
                                                                   QTreeWidgetItem* parent) {
            for (HTREEITEM item = first; item; item = tree->GetNextSiblingItem(item)) {
                auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(widget_);
                node->setText(0, ToQString(tree->GetItemText(item)));
                node->setIcon(0, TreeIcon(*tree, tree->GetItemImage(item)));
                node->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
                if (item == tree->GetDropHilightItem())
                    node->setBackground(0, widget_->palette().highlight());
                if (item == tree->GetEditedItem()) {
                    node->setFlags(node->flags() | Qt::ItemIsEditable);
                    editing = node;
                }
                if (item == tree->GetSelectedItem()) current = node;
                add(tree->GetChildItem(item), node);
                node->setExpanded(tree->GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED);
            }
        };
        add(tree->GetRootItem(), nullptr);
        widget_->verticalScrollBar()->setValue(top);
        if (current) widget_->setCurrentItem(current);
        if (editing) widget_->editItem(editing, 0);
    }

private:
    void EndEdit(QTreeWidgetItem* node, bool typed) {
        auto* tree = As<CTreeCtrl>();
        if (!tree || host_.IsApplying(widget_) || !tree->GetEditedItem()) return;
        HWND h = tree->GetSafeHwnd();
        if (typed && node) {
            // A label is one line: a paste into its editor is taken as a single-line box takes it.
            const std::u16string before = tree->GetItemText(tree->GetEditedItem());
            tree->EndEditLabel(
                ChangeBetween(before, ToU16(node->text(0)), true, kMostTyped).AppliedTo(before));
        } else
            tree->EndEditLabel(std::nullopt);
        if (CWnd* still = CWnd::FromHandle(h)) Host().MarkDirty(*still);
        Host().Settle();
    }

    // The colours, item height and font the program gave the tree.
    void Look(const CTreeCtrl& tree) {
        QString sheet;
        if (tree.GetBkColor() != CLR_NONE)
            sheet += QStringLiteral("QTreeView { background: %1; }")
                         .arg(ToQColor(tree.GetBkColor()).name());
        if (tree.GetTextColor() != CLR_NONE)
            sheet += QStringLiteral("QTreeView { color: %1; }")
                         .arg(ToQColor(tree.GetTextColor()).name());
        sheet += QStringLiteral("QTreeView::item { height: %1px; }").arg(tree.GetItemHeight());
        widget_->setStyleSheet(sheet);
        if (const CFont* font = tree.GetFont(); font && font->IsCreated())
            widget_->setFont(FontFor(font->Log()).font);
    }

    void UserAct(QTreeWidgetItem* node, void (*act)(CTreeCtrl&, HTREEITEM), bool quiet = false) {
        auto* tree = As<CTreeCtrl>();
        if (!tree || !node || host_.IsApplying(widget_)) return;
        auto item = reinterpret_cast<HTREEITEM>(node->data(0, kItemRole).value<quintptr>());
        if (!tree->Contains(item)) return;
        if (quiet) {
            auto reporting = host_.Reporting(tree);
            act(*tree, item);
        } else {
            HWND h = tree->GetSafeHwnd();
            act(*tree, item);
            if (CWnd* still = CWnd::FromHandle(h)) Host().MarkDirty(*still);
        }
        Host().Settle();
    }
};

// A trackbar: the user's drags and keys reach the core's user moves, which notify the owner;
// the widget then shows the core's position, with the position as a tooltip while dragging.
class SliderPeer : public WidgetPeer<QSlider> {
public:
    SliderPeer(QtWindowHost& host, CSliderCtrl& wnd)
        : WidgetPeer(host, wnd, new QSlider(wnd.GetStyle() & TBS_VERT ? Qt::Vertical
                                                                      : Qt::Horizontal)) {
        widget_->setFocusPolicy(Qt::StrongFocus);
        widget_->setMinimumWidth(wnd.GetStyle() & TBS_VERT ? 24 : 160);
        // A mouse drag reports the track while the thumb moves and the position when it is
        // let go, so owners that act on the position act once.
        QObject::connect(widget_, &QSlider::sliderMoved, Guard(), [this](int pos) {
            if (widget_->isSliderDown())
                UserAct([pos](CSliderCtrl& s) { s.UserTrack(pos); });
            else
                UserAct([pos](CSliderCtrl& s) { s.UserMoveTo(pos); });
        });
        QObject::connect(widget_, &QSlider::sliderReleased, Guard(), [this] {
            UserAct([](CSliderCtrl& s) { s.UserReleaseThumb(); });
        });
        QObject::connect(widget_, &QSlider::actionTriggered, Guard(), [this](int action) {
            if (action == QAbstractSlider::SliderMove) return;
            int key = action == QAbstractSlider::SliderSingleStepAdd   ? VK_RIGHT
                      : action == QAbstractSlider::SliderSingleStepSub ? VK_LEFT
                      : action == QAbstractSlider::SliderPageStepAdd   ? VK_NEXT
                      : action == QAbstractSlider::SliderPageStepSub   ? VK_PRIOR
                      : action == QAbstractSlider::SliderToMinimum     ? VK_HOME
                      : action == QAbstractSlider::SliderToMaximum     ? VK_END
                                                                       : 0;
            if (key) UserAct([key](CSliderCtrl& s) { s.UserKey(key); });
        });
    }

    void Refresh(CWnd& wnd) override {
        auto* slider = dynamic_cast<CSliderCtrl*>(&wnd);
        if (!slider || !widget_) return;
        auto applying = host_.Applying(widget_);
        widget_->setRange(slider->GetRangeMin(), slider->GetRangeMax());
        widget_->setSingleStep(slider->GetLineSize());
        widget_->setPageStep(slider->GetPageSize());
        // A drag the core cut short (WM_CANCELMODE) lets the thumb go here too.
        if (widget_->isSliderDown() && !slider->Tracking()) widget_->setSliderDown(false);
        widget_->setValue(slider->GetPos());
    }

private:
    template <typename F> void UserAct(F act) {
        auto* slider = As<CSliderCtrl>();
        if (!slider || host_.IsApplying(widget_)) return;
        HWND h = slider->GetSafeHwnd();
        act(*slider);
        if (auto* still = dynamic_cast<CSliderCtrl*>(CWnd::FromHandle(h))) {
            std::u16string tip = still->GetToolTipText();
            if (!tip.empty() && widget_->isSliderDown())
                QToolTip::showText(QCursor::pos(), ToQString(tip), widget_);
            Refresh(*still);
        }
        Host().Settle();
    }
};

// A stand-alone scroll bar: the owner moves it in answer to the codes the user's clicks send.
class ScrollBarPeer : public WidgetPeer<QScrollBar> {
public:
    ScrollBarPeer(QtWindowHost& host, CScrollBar& wnd)
        : WidgetPeer(host, wnd, new QScrollBar(wnd.GetStyle() & SBS_VERT ? Qt::Vertical
                                                                         : Qt::Horizontal)) {
        QObject::connect(widget_, &QScrollBar::actionTriggered, Guard(), [this](int action) {
            auto* bar = As<CScrollBar>();
            if (!bar || host_.IsApplying(widget_)) return;
            HWND h = bar->GetSafeHwnd();
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: bar->UserScroll(SB_LINEDOWN); break;
            case QAbstractSlider::SliderSingleStepSub: bar->UserScroll(SB_LINEUP); break;
            case QAbstractSlider::SliderPageStepAdd: bar->UserScroll(SB_PAGEDOWN); break;
            case QAbstractSlider::SliderPageStepSub: bar->UserScroll(SB_PAGEUP); break;
            case QAbstractSlider::SliderToMinimum: bar->UserScroll(SB_TOP); break;
            case QAbstractSlider::SliderToMaximum: bar->UserScroll(SB_BOTTOM); break;
            case QAbstractSlider::SliderMove: bar->UserDragTo(widget_->sliderPosition()); break;
            default: break;
            }
            // The owner decides where the bar stands; show that, not Qt's own step.
            if (CWnd* still = CWnd::FromHandle(h)) Refresh(*still);
            Host().Settle();
        });
    }

    void Refresh(CWnd& wnd) override {
        auto* bar = dynamic_cast<CScrollBar*>(&wnd);
        if (!bar || !widget_) return;
        auto applying = host_.Applying(widget_);
        int low = 0, high = 0;
        bar->GetScrollRange(&low, &high);
        widget_->setRange(low, bar->GetScrollLimit());
        widget_->setPageStep(std::max(1, bar->GetPageSize()));
        widget_->setValue(bar->GetScrollPos());
        widget_->setSliderPosition(bar->GetScrollPos());
    }
};

// An up-down button pair: two arrow buttons whose clicks reach the core's user click, which
// asks the owner (UDN_DELTAPOS) before it moves.
class SpinPeer : public WidgetPeer<QWidget> {
public:
    SpinPeer(QtWindowHost& host, CSpinButtonCtrl& wnd) : WidgetPeer(host, wnd, new QWidget) {
        auto* layout = new QVBoxLayout(widget_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (bool up : {true, false}) {
            auto* arrow = new QToolButton(widget_);
            arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
            arrow->setFocusPolicy(Qt::NoFocus);
            arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            layout->addWidget(arrow);
            QObject::connect(arrow, &QToolButton::clicked, Guard(), [this, up] {
                if (auto* spin = As<CSpinButtonCtrl>()) spin->UserClick(up);
                Host().Settle();
            });
        }
    }
};

} // namespace

std::unique_ptr<QtPeer> MakeControlPeer(QtWindowHost& host, CWnd& wnd) {
    if (auto* button = dynamic_cast<CButton*>(&wnd)) return MakeButtonPeer(host, *button);
    if (auto* label = dynamic_cast<CStatic*>(&wnd))
        return std::make_unique<StaticPeer>(host, *label);
    if (auto* edit = dynamic_cast<CEdit*>(&wnd)) {
        if (edit->GetStyle() & ES_MULTILINE) return std::make_unique<TextEditPeer>(host, *edit);
        return std::make_unique<LineEditPeer>(host, *edit);
    }
    if (auto* list = dynamic_cast<CListBox*>(&wnd))
        return std::make_unique<ListBoxPeer>(host, *list);
    if (auto* combo = dynamic_cast<CComboBox*>(&wnd))
        return std::make_unique<ComboBoxPeer>(host, *combo);
    if (auto* tree = dynamic_cast<CTreeCtrl*>(&wnd)) return std::make_unique<TreePeer>(host, *tree);
    if (auto* slider = dynamic_cast<CSliderCtrl*>(&wnd))
        return std::make_unique<SliderPeer>(host, *slider);
    if (auto* bar = dynamic_cast<CScrollBar*>(&wnd))
        return std::make_unique<ScrollBarPeer>(host, *bar);
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(&wnd))
        return std::make_unique<SpinPeer>(host, *spin);
    return nullptr;
}

} // namespace platform::qt
