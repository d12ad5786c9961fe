// The peer of the help-browser control: a QTextBrowser showing the core's page, with the
// control's find bar below it. Links the user clicks go to the core, which keeps the history;
// the core's searches are shown as the browser's selection.
#include <QtCore/QUrl>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QTextBrowser>

#include "platform/core/CWebBrowser.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtWindowHost.h"

namespace platform::qt {

namespace {

class HelpBrowserPeer : public QtPeer {
public:
    HelpBrowserPeer(QtWindowHost& host, CWebBrowser& wnd) : QtPeer(host, wnd.GetSafeHwnd()) {
        box_ = new QWidget;
        view_ = new QTextBrowser(box_);
        view_->setOpenLinks(false);
        view_->setOpenExternalLinks(false);
        view_->setFrameShape(QFrame::StyledPanel);
        QObject::connect(view_, &QTextBrowser::anchorClicked, Guard(),
                         [this](const QUrl& link) { Follow(link); });
        SetWidget(box_);
    }

    QWidget* FocusWidget() const override { return view_; }
    // Keys and clicks the control does not take are the browser's: scrolling, selecting,
    // copying, following a link.
    bool DefaultInput(CWnd&, const MSG&) override { return true; }

    void Sync(CWnd& wnd, WindowChange what) override {
        QtPeer::Sync(wnd, what);
        if (what == WindowChange::Geometry) host_.MarkDirty(wnd);
    }

    void Refresh(CWnd& wnd) override {
        auto* browser = dynamic_cast<CWebBrowser*>(&wnd);
        if (!browser || !view_) return;
        auto applying = host_.Applying(view_);
        CRect page = browser->PageRect();
        view_->setGeometry(page.left, page.top, page.Width(), page.Height());
        if (browser->PageCount() != shownPage_) {
            shownPage_ = browser->PageCount();
            QString file = ToQString(browser->PageFile());
            view_->document()->setBaseUrl(file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file));
            view_->setHtml(ToQString(browser->Html()));
            if (!browser->Anchor().empty()) view_->scrollToAnchor(ToQString(browser->Anchor()));
        }
        if (browser->FindCount() != shownFind_) {
            shownFind_ = browser->FindCount();
            Find(*browser);
        }
    }

private:
    // The link as the page wrote it: a link within the help folder comes back from Qt as a
    // file address, which the core maps back to the folder.
    void Follow(const QUrl& link) {
        auto* browser = dynamic_cast<CWebBrowser*>(Window());
        if (!browser) return;
        QString href =
            link.isLocalFile() ? QStringLiteral("file://") + link.toLocalFile() : link.toString();
        browser->FollowLink(ToU16(href));
        if (CWnd* still = Window()) host_.MarkDirty(*still);
        Host().Settle();
    }

    void Find(const CWebBrowser& browser) {
        QString what = ToQString(browser.FindWhat());
        QTextCursor cursor = view_->textCursor();
        if (what.isEmpty()) {
            cursor.clearSelection();
            view_->setTextCursor(cursor);
            return;
        }
        QTextDocument::FindFlags flags;
        if (!browser.FindForward()) flags |= QTextDocument::FindBackward;
        QTextCursor::MoveOperation restart =
            browser.FindForward() ? QTextCursor::Start : QTextCursor::End;
        if (!browser.FindAgain()) {
            cursor.movePosition(restart);
            view_->setTextCursor(cursor);
        }
        if (view_->find(what, flags)) return;
        cursor.movePosition(restart);
        view_->setTextCursor(cursor);
        view_->find(what, flags);
    }

    QPointer<QWidget> box_;
    QPointer<QTextBrowser> view_;
    int shownPage_ = -1;
    int shownFind_ = 0;
};

} // namespace

std::unique_ptr<QtPeer> MakeHelpBrowserPeer(QtWindowHost& host, CWnd& wnd) {
    auto* browser = dynamic_cast<CWebBrowser*>(&wnd);
    if (!browser) return nullptr;
    return std::make_unique<HelpBrowserPeer>(host, *browser);
}

} // namespace platform::qt
