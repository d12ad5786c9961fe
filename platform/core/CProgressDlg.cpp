#include "platform/core/CProgressDlg.h"

#include <algorithm>

#include "base/format.h"
#include "platform/core/CButton.h"
#include "platform/core/CDC.h"
#include "platform/core/CWinApp.h"
#include "platform/core/Controls.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Resources.h"

namespace {

constexpr char16_t kBarClass[] = u"msctls_progress32";
constexpr char16_t kCancelling[] = u"Cancelling...";

// The template and the bar's class, put in place when first needed (tests clear the table).
void EnsureResources() {
    static const bool registered = [] {
        platform::RegisterControlClass(kBarClass, [] { return std::make_unique<CProgressCtrl>(); });
        return true;
    }();
    (void)registered;
    platform::ResourceTable& table = platform::Resources();
    if (table.FindDialog(CProgressDlg::kTemplate)) return;
    using platform::ControlKind;
    table.AddDialog({CProgressDlg::kTemplate,
                     u"Working",
                     {
                         {CProgressDlg::kStatus, ControlKind::Static, {}},
                         {CProgressDlg::kBar, ControlKind::Custom, {}, 0, false, kBarClass},
                         {CProgressDlg::kSteps, ControlKind::Static, {}},
                         {IDCANCEL, ControlKind::PushButton, u"Cancel", BS_DEFPUSHBUTTON},
                     }});
}

} // namespace

// ---- CProgressCtrl ----

void CProgressCtrl::SetRange(std::int64_t total) {
    if (total_ == total) return;
    total_ = std::max<std::int64_t>(total, 0);
    Invalidate();
}

void CProgressCtrl::SetPos(std::int64_t done) {
    if (done_ == done) return;
    done_ = done;
    Invalidate();
}

int CProgressCtrl::FilledWidth(int w) const {
    if (total_ <= 0 || w <= 0) return 0;
    double share = std::clamp(static_cast<double>(done_) / static_cast<double>(total_), 0.0, 1.0);
    return static_cast<int>(share * w);
}

void CProgressCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(r, RGB(230, 230, 230));
    CRect filled = r;
    filled.right = r.left + FilledWidth(r.Width());
    if (filled.right > filled.left) dc.FillSolidRect(filled, RGB(6, 176, 37));
}

// ---- CProgressDlg ----

CProgressDlg::CProgressDlg() : CDialog(kTemplate, nullptr) {}

bool CProgressDlg::Open(platform::ProgressRun& run) {
    EnsureResources();
    run_ = &run;
    // Asked before the dialog takes the focus.
    CWnd* owner = WorkingWindow();
    if (!Create(kTemplate, nullptr)) return false;
    const platform::ProgressOptions& options = run.Options();
    if (!options.title.empty()) SetWindowText(options.title);
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(options.cancellable);
    KeepRoom(options);
    // It stands where the user was working, not wherever a window without an owner lands. It
    // keeps no owner: the main window takes no input while the run goes, and would take its
    // owned windows with it.
    CenterWindow(owner);
    return true;
}

CWnd* CProgressDlg::WorkingWindow() {
    if (CWnd* focus = platform::FocusWindow())
        if (CWnd* top = focus->GetTopLevelParent(); top && top->IsWindowVisible()) return top;
    return AfxGetMainWnd();
}

void CProgressDlg::KeepRoom(const platform::ProgressOptions& options) {
    // Both lines keep their room while their texts change: the status's longest texts and
    // "Cancelling...", the steps line at its largest count (a line, while the total is unknown).
    if (auto* status = GetDlgItemAs<CStatic>(kStatus)) {
        std::vector<std::u16string> room = options.statusRoom;
        room.push_back(options.status);
        room.emplace_back(kCancelling);
        status->SetRoomFor(std::move(room));
    }
    if (auto* steps = GetDlgItemAs<CStatic>(kSteps)) {
        const std::int64_t most = std::max<std::int64_t>(options.total, 1);
        steps->SetRoomFor({StepsText(most, most)});
    }
}

void CProgressDlg::Show(const platform::ProgressSnapshot& s) {
    SetDlgItemText(kStatus, s.cancelRequested ? std::u16string(kCancelling) : s.status);
    SetDlgItemText(kSteps, StepsText(s.done, s.total));
    if (auto* bar = GetDlgItemAs<CProgressCtrl>(kBar)) {
        bar->SetRange(s.total);
        bar->SetPos(s.done);
    }
}

void CProgressDlg::Close() {
    if (IsWindow()) DestroyWindow();
    run_ = nullptr;
}

void CProgressDlg::OnCancel() {
    if (!run_) return;
    run_->Cancel();
    SetDlgItemText(kStatus, kCancelling);
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(false);
}

std::u16string CProgressDlg::StepsText(std::int64_t done, std::int64_t total) {
    if (total > 0)
        return base::format(u"%d of %d", static_cast<long long>(done), static_cast<long long>(total));
    return done > 0 ? base::format(u"%d", static_cast<long long>(done)) : std::u16string();
}
