// The peer of a property sheet: a Qt dialog with the pages on tabs and OK, Cancel and Apply
// below, or in wizard mode one page at a time under its caption with Back, Next, Finish and
// Cancel. Pages are made by the core when first shown and put into their places here.
#include <algorithm>

#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/core/CPropertySheet.h"
#include "platform/core/Resources.h"
#include "platform/qt/DialogFit.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/qt/TemplateForm.h"

namespace platform::qt {

namespace {

CPropertySheet* SheetOf(HWND h) {
    return dynamic_cast<CPropertySheet*>(CWnd::FromHandle(h));
}

class SheetPeer : public QtPeer {
public:
    SheetPeer(QtWindowHost& host, CPropertySheet& sheet) : QtPeer(host, sheet.GetSafeHwnd()) {
        CWnd* owner = sheet.GetOwner();
        QtPeer* ownerPeer = owner ? PeerOf(*owner->GetTopLevelParent()) : nullptr;
        HWND h = sheet.GetSafeHwnd();
        window_ = new CoreDialogWidget(ownerPeer ? ownerPeer->Widget() : nullptr, [h] {
            if (CPropertySheet* s = SheetOf(h)) s->PressButton(PSBTN_CANCEL);
        });
        auto* layout = new QVBoxLayout(window_);
        // The floor goes into the layout: a width set on the window would stand in for what
        // its pages need, and a page that needs more would be cut.
        layout->addItem(new QSpacerItem(340 - 2 * layout->contentsMargins().left(), 0,
                                        QSizePolicy::Fixed, QSizePolicy::Fixed));
        wizard_ = sheet.IsWizard();
        if (wizard_) {
            heading_ = new QLabel(window_);
            QFont bold = heading_->font();
            bold.setBold(true);
            heading_->setFont(bold);
            layout->addWidget(heading_);
            stack_ = new QStackedWidget(window_);
            layout->addWidget(stack_, 1);
            auto* line = new QFrame(window_);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            layout->addWidget(line);
        } else {
            tabs_ = new QTabWidget(window_);
            // Every page's tab in view: the sheet is as wide as its tabs.
            tabs_->setUsesScrollButtons(false);
            layout->addWidget(tabs_, 1);
            QObject::connect(tabs_, &QTabWidget::currentChanged, Guard(),
                             [this](int index) { TabChosen(index); });
        }
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        if (wizard_) {
            back_ = Button(row, QStringLiteral("< &Back"), PSBTN_BACK);
            next_ = Button(row, QStringLiteral("&Next >"), PSBTN_NEXT);
            finish_ = Button(row, QStringLiteral("Finish"), PSBTN_FINISH);
            cancel_ = Button(row, QStringLiteral("Cancel"), PSBTN_CANCEL);
        } else {
            ok_ = Button(row, QStringLiteral("OK"), PSBTN_OK);
            cancel_ = Button(row, QStringLiteral("Cancel"), PSBTN_CANCEL);
            if (!(sheet.m_psh.dwFlags & PSH_NOAPPLYNOW))
                apply_ = Button(row, QStringLiteral("&Apply"), PSBTN_APPLYNOW);
        }
        if (sheet.m_psh.dwFlags & PSH_HASHELP) {
            auto* help = new QPushButton(QStringLiteral("Help"), window_);
            help->setAutoDefault(false);
            row->addWidget(help);
            buttons_.push_back(help);
            QObject::connect(help, &QPushButton::clicked, Guard(), [this] { Help(); });
        }
        layout->addLayout(row);
        SetWidget(window_);
        KeepDialogInWorkArea(window_);
        MakePlaces(sheet);
        host.Poll(sheet);
    }

    void Adopt(CWnd& child, QtPeer& peer) override {
        auto* sheet = SheetOf(Handle());
        auto* page = dynamic_cast<CPropertyPage*>(&child);
        int index = sheet && page ? sheet->GetPageIndex(page) : -1;
        if (index < 0 || index >= static_cast<int>(places_.size()) || !peer.Widget()) {
            QtPeer::Adopt(child, peer);
            return;
        }
        peer.SetManaged(true);
        places_[static_cast<std::size_t>(index)]->SetBody(peer.Widget());
        if (window_ && !window_->isVisible()) {
            auto applying = host_.Applying(window_);
            window_->resize(WantedSize(window_));
        }
    }

    // The sheet's own stops, after the page's: the tab strip, then the buttons as they stand.
    bool StepOwnFocus(bool back, bool entering) override {
        const std::vector<QWidget*> stops = OwnStops();
        if (stops.empty()) return false;
        const auto count = static_cast<std::ptrdiff_t>(stops.size());
        std::ptrdiff_t to = back ? count - 1 : 0;
        if (!entering) {
            auto at = std::find(stops.begin(), stops.end(), window_->focusWidget());
            if (at != stops.end()) to = (at - stops.begin()) + (back ? -1 : 1);
            if (to < 0 || to >= count) return false;
        }
        ownFocus_ = stops[static_cast<std::size_t>(to)];
        ownFocus_->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }

    // The core gives the keyboard to the sheet itself when one of its own stops has it.
    QWidget* FocusWidget() const override {
        const std::vector<QWidget*> stops = OwnStops();
        if (std::find(stops.begin(), stops.end(), ownFocus_.data()) != stops.end())
            return ownFocus_;
        return stops.empty() ? window_.data() : stops.front();
    }

    // Enter on one of the sheet's buttons presses that button; elsewhere on the sheet, OK. The
    // arrows on the buttons move among them, as in a dialog's group of buttons.
    bool DefaultInput(CWnd& wnd, const MSG& msg) override {
        if (msg.message == WM_KEYDOWN && StepAmongButtons(static_cast<int>(msg.wParam)))
            return false;
        if (msg.message != WM_KEYDOWN || msg.wParam != static_cast<WPARAM>(VK_RETURN))
            return true;
        auto* button = window_ ? qobject_cast<QPushButton*>(window_->focusWidget()) : nullptr;
        if (button && button->isVisible() && button->isEnabled())
            button->click();
        else if (auto* sheet = dynamic_cast<CPropertySheet*>(&wnd))
            sheet->PressDefaultButton();
        return false;
    }

    void Sync(CWnd& wnd, WindowChange what) override {
        if (what == WindowChange::Geometry && window_) {
            CRect r;
            wnd.GetWindowRect(&r);
            if (!r.IsRectEmpty() && ToQRect(r).topLeft() != window_->geometry().topLeft())
                PlaceDialog(host_, window_, QPoint(r.left, r.top));
            return;
        }
        QtPeer::Sync(wnd, what);
    }

    void Refresh(CWnd& wnd) override {
        auto* sheet = dynamic_cast<CPropertySheet*>(&wnd);
        if (!sheet || !window_) return;
        if (sheet->GetPageCount() != static_cast<int>(places_.size())) MakePlaces(*sheet);
        auto applying = host_.Applying(window_);
        int active = sheet->GetActiveIndex();
        for (int i = 0; i < sheet->GetPageCount() && tabs_; ++i)
            tabs_->setTabText(i, ToQString(sheet->GetPage(i)->GetCaption()));
        if (active >= 0 && active < static_cast<int>(places_.size())) {
            if (tabs_) tabs_->setCurrentIndex(active);
            if (stack_) stack_->setCurrentIndex(active);
            if (heading_) heading_->setText(ToQString(sheet->GetPage(active)->GetCaption()));
        }
        if (ok_) ok_->setEnabled(sheet->IsOKEnabled());
        if (apply_) {
            // Apply waits for a page to be changed.
            bool modified = false;
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                modified = modified || sheet->GetPage(i)->IsModified();
            apply_->setEnabled(modified);
        }
        if (wizard_) {
            unsigned flags = sheet->GetWizardButtons();
            bool finish = flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
            // A finish text marks the last step: Finish alone, under that text.
            std::u16string finishText = sheet->GetFinishText();
            back_->setVisible(finishText.empty());
            back_->setEnabled(flags & PSWIZB_BACK);
            next_->setVisible(!finish && finishText.empty());
            next_->setEnabled(flags & PSWIZB_NEXT);
            finish_->setText(finishText.empty() ? QStringLiteral("Finish") : ToQString(finishText));
            finish_->setVisible(finish);
            finish_->setEnabled(flags & PSWIZB_FINISH);
            cancel_->setEnabled(!sheet->IsCancelToClose());
        }
    }

private:
    QPushButton* Button(QHBoxLayout* row, const QString& text, int which) {
        auto* button = new QPushButton(text, window_);
        button->setAutoDefault(false);
        // At least its text, and the style makes that 80 pixels at least.
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        row->addWidget(button);
        buttons_.push_back(button);
        HWND h = Handle();
        QObject::connect(button, &QPushButton::clicked, button, [h, which] {
            if (CPropertySheet* sheet = SheetOf(h)) sheet->PressButton(which);
            Host().Settle();
        });
        return button;
    }

    // A place for every page, filled when the page is made. Each asks for the room its page
    // is expected to take, so that the sheet opens at the size of its largest page and does
    // not grow as the user goes through them; a page the screen is too small for scrolls.
    void MakePlaces(CPropertySheet& sheet) {
        auto applying = host_.Applying(window_);
        std::vector<QPointer<BodyScrollArea>> old = places_;
        places_.clear();
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            auto* place = new BodyScrollArea;
            CPropertyPage* page = sheet.GetPage(i);
            if (const DialogTemplate* t =
                    page ? Resources().FindDialog(page->GetTemplateId()) : nullptr)
                place->SetExpectedSize(TemplateForm::ExpectedSize(host_, *t));
            if (QtPeer* peer = page ? PeerOf(*page) : nullptr; peer && peer->Widget())
                place->SetBody(peer->Widget());
            if (tabs_) tabs_->addTab(place, ToQString(page ? page->GetCaption() : u""));
            if (stack_) stack_->addWidget(place);
            places_.push_back(place);
        }
        for (auto& place : old)
            if (place) place->deleteLater();
    }

    // An arrow on one of the sheet's buttons: the keyboard to the next shown, enabled one (the
    // previous going left or up), round the row. False for other keys and elsewhere (the tab
    // strip turns the page with them).
    bool StepAmongButtons(int key) {
        const bool back = key == VK_LEFT || key == VK_UP;
        if (!window_ || !(back || key == VK_RIGHT || key == VK_DOWN)) return false;
        QWidget* focus = window_->focusWidget();
        const auto at =
            std::find_if(buttons_.begin(), buttons_.end(),
                         [focus](const QPointer<QPushButton>& b) { return b.data() == focus; });
        if (at == buttons_.end()) return false;
        const auto n = static_cast<std::ptrdiff_t>(buttons_.size());
        for (std::ptrdiff_t step = 1; step < n; ++step) {
            const std::ptrdiff_t i = (at - buttons_.begin()) + (back ? -step : step);
            QPushButton* button = buttons_[static_cast<std::size_t>((i % n + n) % n)];
            if (!button || !button->isVisibleTo(window_) || !button->isEnabled()) continue;
            ownFocus_ = button;
            button->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            break;
        }
        return true;
    }

    std::vector<QWidget*> OwnStops() const {
        std::vector<QWidget*> stops;
        if (!window_) return stops;
        auto add = [&](QWidget* w) {
            if (w && w->isVisibleTo(window_) && w->isEnabled()) stops.push_back(w);
        };
        if (tabs_) add(tabs_->tabBar());
        for (const QPointer<QPushButton>& button : buttons_) add(button);
        return stops;
    }

    void TabChosen(int index) {
        HWND h = Handle();
        CPropertySheet* sheet = SheetOf(h);
        if (!sheet || host_.IsApplying(window_)) return;
        // The arrow keys on the tab strip turn the page and leave the keyboard on the strip;
        // a click on a tab gives it to the page.
        const bool onStrip = tabs_->tabBar()->hasFocus();
        // A page that refuses to be left keeps the tab where it was: the refresh puts it back.
        if (index != sheet->GetActiveIndex()) sheet->SetActivePage(index);
        if (onStrip && CWnd::FromHandle(h)) {
            ownFocus_ = tabs_->tabBar();
            ownFocus_->setFocus(Qt::TabFocusReason);
            if (CWnd* still = CWnd::FromHandle(h)) still->SetFocus();
        }
        if (CWnd* still = CWnd::FromHandle(h)) Host().MarkDirty(*still);
        Host().Settle();
    }

    void Help() {
        CPropertySheet* sheet = SheetOf(Handle());
        if (CPropertyPage* page = sheet ? sheet->GetActivePage() : nullptr)
            page->SendMessage(WM_COMMAND, MAKEWPARAM(IDHELP, BN_CLICKED), 0);
        Host().Settle();
    }

    QPointer<CoreDialogWidget> window_;
    QPointer<QTabWidget> tabs_;
    QPointer<QStackedWidget> stack_;
    QPointer<QLabel> heading_;
    QPointer<QPushButton> back_, next_, finish_, cancel_, apply_, ok_;
    std::vector<QPointer<BodyScrollArea>> places_;
    // The sheet's buttons in their row's order.
    std::vector<QPointer<QPushButton>> buttons_;
    // The sheet's own stop that had the keyboard last.
    QPointer<QWidget> ownFocus_;
    bool wizard_ = false;
};

} // namespace

std::unique_ptr<QtPeer> MakeSheetPeer(QtWindowHost& host, CWnd& wnd) {
    return std::make_unique<SheetPeer>(host, dynamic_cast<CPropertySheet&>(wnd));
}

} // namespace platform::qt
