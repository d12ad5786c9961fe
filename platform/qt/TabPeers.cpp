// The peers of a tab control (a QTabWidget over the core's pages) and of a pane dialog that is
// one of its pages (the template's form, without the docking frame a pane of the main window
// has).
#include <QtWidgets/QTabWidget>

#include "platform/core/CControlBars.h"
#include "platform/core/CMFCTabCtrl.h"
#include "platform/core/Resources.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/qt/TemplateForm.h"

namespace platform::qt {

namespace {

// Null when the handle's window is not a tab control, so callers test the result before use.
CMFCTabCtrl* TabsOf(HWND h) {
    return dynamic_cast<CMFCTabCtrl*>(CWnd::FromHandle(h));
}

// Carries tab choices both ways: a click in the QTabWidget goes to the core through
// currentChanged, and the core's pages and active tab come back through Refresh. The flag filling_
// keeps the second path from setting off the first.
class TabCtrlPeer : public QtPeer {
public:
    TabCtrlPeer(QtWindowHost& host, CMFCTabCtrl& tabs) : QtPeer(host, tabs.GetSafeHwnd()) {
        tabs_ = new QTabWidget;
        tabs_->setDocumentMode(true);
        tabs_->setTabPosition(tabs.GetLocation() == CMFCTabCtrl::LOCATION_BOTTOM
                                  ? QTabWidget::South
                                  : QTabWidget::North);
        // The slot keeps the handle, not the reference, and looks the control up again at each
        // change.
        HWND h = tabs.GetSafeHwnd();
        QObject::connect(tabs_, &QTabWidget::currentChanged, Guard(), [this, h](int index) {
            if (filling_) return;
            if (CMFCTabCtrl* core = TabsOf(h)) core->SetActiveTab(index);
            Host().Settle();
        });
        SetWidget(tabs_);
    }

    // The pages join the tab widget when the control lists them (Refresh).
    void Adopt(CWnd& child, QtPeer& peer) override { QtPeer::Adopt(child, peer); }

    void Refresh(CWnd& wnd) override {
        auto* core = dynamic_cast<CMFCTabCtrl*>(&wnd);
        if (!core || !tabs_) return;
        auto applying = host_.Applying(tabs_);
        // Inserting the first page into an empty QTabWidget makes it current and emits
        // currentChanged(0). Unflagged, that would call SetActiveTab(0) and, with tab 2 active in
        // the core, lose the 2 before it is read below.
        filling_ = true;
        for (int i = 0; i < core->GetTabsNum(); ++i) {
            CWnd* page = core->GetTabWnd(i);
            QtPeer* peer = page ? PeerOf(*page) : nullptr;
            QWidget* w = peer ? peer->Widget() : nullptr;
            // A page without a widget is passed over; a later Refresh can still add it, since
            // pages already in the tab widget are left where they are.
            if (!w) continue;
            if (tabs_->indexOf(w) < 0) {
                peer->SetManaged(true);
                tabs_->insertTab(i, w, ToQString(core->GetTabLabel(i)));
            }
        }
        // A negative index means the core has no active tab; the QTabWidget then keeps its own
        // current page.
        if (core->GetActiveTab() >= 0) tabs_->setCurrentIndex(core->GetActiveTab());
        filling_ = false;
    }

    void Sync(CWnd& wnd, WindowChange what) override {
        if (what == WindowChange::Content || what == WindowChange::Selection) {
            Refresh(wnd);
            return;
        }
        QtPeer::Sync(wnd, what);
    }

private:
    QPointer<QTabWidget> tabs_;
    bool filling_ = false;
};

// A pane dialog on a tab: its template's controls in their form.
class TabPagePeer : public QtPeer {
public:
    // Without a template for the pane's id, form_ stays null and every child takes the base
    // class's way in Adopt.
    TabPagePeer(QtWindowHost& host, CPaneDialog& pane) : QtPeer(host, pane.GetSafeHwnd()) {
        content_ = new SurfaceWidget(nullptr, RGB(240, 240, 240));
        content_->setFocusPolicy(Qt::NoFocus);
        SetWidget(content_);
        if (const DialogTemplate* t = Resources().FindDialog(pane.GetTemplateId()))
            form_ = std::make_unique<TemplateForm>(host, content_, *t);
    }
    SurfaceWidget* Surface() const override { return content_; }
    bool DefaultInput(CWnd&, const MSG&) override { return false; }
    void Adopt(CWnd& child, QtPeer& peer) override {
        if (form_ && form_->Place(child, peer)) return;
        QtPeer::Adopt(child, peer);
    }
    void ChildReady(CWnd&) override {
        // Places are reported only once the last template control is made, as the layout can still
        // shift until then. A child that becomes ready later causes a new report.
        if (form_ && form_->Complete()) form_->Report();
    }
    void Orphan(CWnd& child, QtPeer&) override {
        if (form_) form_->Remove(child);
    }

private:
    QPointer<SurfaceWidget> content_;
    std::unique_ptr<TemplateForm> form_;
};

} // namespace

// A pane dialog gets a peer here only when its parent is a tab control; for other windows the
// result is null.
std::unique_ptr<QtPeer> MakeTabPeer(QtWindowHost& host, CWnd& wnd) {
    if (auto* tabs = dynamic_cast<CMFCTabCtrl*>(&wnd))
        return std::make_unique<TabCtrlPeer>(host, *tabs);
    auto* pane = dynamic_cast<CPaneDialog*>(&wnd);
    if (pane && dynamic_cast<CMFCTabCtrl*>(pane->GetParent()))
        return std::make_unique<TabPagePeer>(host, *pane);
    return nullptr;
}

} // namespace platform::qt
