/*
 * Lets the user spread probability over a measure's labels while working on a private copy of the
 * level's shares. OnInitDialog copies the shares in, every slider or box edit goes through
 * SetLabelShare on that copy, and ShowRows redraws the visible rows from it. Controls are fixed by
 * row, so offset_ turns a row into a label index. Only OnOK writes the level: it scales the shares
 * to sum to 1, recalculates and sets the analysis's assessment state.
 */
#include "app/editing/LabelProbDlg.h"

#include <algorithm>
#include <cmath>

#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/CQZNAssess.h"
#include "app/views/PropertyFields.h"
#include "base/format.h"
#include "base/parse.h"
#include "model/core/lprob.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CSliderCtrl.h"
#include "platform/core/WinConst.h"

namespace {

// The percentage boxes: where and how large, in dialog units, and how much text they take.
constexpr int kBoxX = 112;
constexpr int kBoxY = 36;
constexpr int kBoxStep = 26;
constexpr int kBoxWidth = 59;
constexpr int kBoxHeight = 14;
constexpr int kBoxLimit = 254;
constexpr int kTakeBox = CQZNAssess::kEditEnded;

std::u16string PercentText(double share) { return base::format(u"% -.*f", 1, share * 100); }

// Rounds to the nearest whole percent, so 0.256 puts the slider at 26 while the box shows 25.6.
int SliderPos(double share) { return static_cast<int>(share * 100 + 0.5); }

// The percentage a row shows, as a number: what a box's text is compared with, so that
// passing through a box takes nothing unless something else was typed there.
double ShownPercent(double share) { return base::parseDouble(PercentText(share)); }

} // namespace

// Shares 0.5, 0.3 and 0.2 with label 0 set to 60 leave 0.4 for the others, which held 0.5; the
// factor 0.8 makes them 0.24 and 0.16. Shares 0.2, 0.3 and 0 with label 2 set to 10 just total
// 0.6. An index out of range or an unchanged value does nothing.
void SetLabelShare(std::vector<double>& shares, int i, double percent) {
    if (i < 0 || i >= static_cast<int>(shares.size())) return;
    double p = percent / 100;
    double old = shares[static_cast<std::size_t>(i)];
    double d = p - old;
    if (d == 0) return;
    double total = 0;
    for (double s : shares) total += s;
    total = std::clamp(total, 0.0, 1.0);
    double rest = total - old;
    shares[static_cast<std::size_t>(i)] = p;
    // The tolerance lets a total of 1 with rounding error count as full. With rest at zero there
    // is nothing to scale and the division would fail, so a single label lowered from 1 to 0.4
    // leaves a total of 0.4.
    if ((total + d > 1 || std::fabs(total - 1) < 1e-10) && rest > 0) {
        double factor = (1 - p) / rest;
        for (std::size_t k = 0; k < shares.size(); ++k)
            if (static_cast<int>(k) != i) shares[k] *= factor;
    }
}

int AssignedPercent(const std::vector<double>& shares) {
    double total = 0;
    for (double s : shares) total += s;
    return static_cast<int>(std::clamp(total, 0.0, 1.0) * 100);
}

LabelProbDlg::LabelProbDlg(CWnd* parentWnd, lprob* subject)
    : QZDlg(IDD_LABEL_PROBABILITIES, parentWnd), level_(subject) {
    // Set before anything is shown, so every way of closing except OK leaves 2 behind.
    if (analysis) analysis->assessstate = 2;
}

LabelProbDlg::~LabelProbDlg() = default;

CSliderCtrl* LabelProbDlg::Slider(int row) const {
    return GetDlgItemAs<CSliderCtrl>(IDC_LABEL_PROB_SLIDERS[row]);
}

LProbEdit* LabelProbDlg::Box(int row) const {
    return GetDlgItemAs<LProbEdit>(LProbEdit::kFirstBox + row);
}

bool LabelProbDlg::OnInitDialog() {
    editing::HideAssessPanes();
    // An owner that is not a measure gives zero labels: shares_ stays empty and all rows are
    // hidden.
    auto* m = dynamic_cast<measure*>(level_->owner);
    int labels = m ? m->numlabels() : 0;
    for (int i = 0; i < labels; ++i) shares_.push_back(level_->probs.d(i));
    for (int row = 0; row < kRows; ++row) {
        const int id = LProbEdit::kFirstBox + row;
        auto box = std::make_unique<LProbEdit>(false, 0.0, 0.0, 100.0, this, id, u"", kBoxX,
                                               kBoxY + kBoxStep * row, kBoxWidth, kBoxHeight,
                                               kBoxLimit, false);
        // A box that cannot attach to its control is dropped at the end of this pass; the others
        // move into boxes_, which must keep them alive as long as their windows use them.
        if (!box->SubclassDlgItem(id, this)) continue;
        if (CSliderCtrl* slider = Slider(row)) {
            slider->SetRange(0, 100);
            slider->SetBuddy(box.get(), false);
        }
        boxes_.push_back(std::move(box));
    }
    if (auto* bar = GetDlgItemAs<CScrollBar>(IDC_LABEL_PROB_SCROLL)) {
        bar->ShowWindow(labels > kRows ? SW_SHOW : SW_HIDE);
        // The scroll position is the index of the first label shown: 8 labels in 5 rows give
        // positions 0 to 3.
        bar->SetScrollRange(0, std::max(0, labels - kRows));
        bar->SetScrollPos(0);
    }
    for (int row = RowsShown(); row < kRows; ++row)
        for (int id :
             {IDC_LABEL_PROB_LABELS[row], IDC_LABEL_PROB_SLIDERS[row], LProbEdit::kFirstBox + row})
            if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    ShowRows();
    SetDlgItemText(IDC_OBJECT_COMMENTS, level_->comments);
    return QZDlg::OnInitDialog();
}

void LabelProbDlg::ShowRows() {
    auto* m = dynamic_cast<measure*>(level_->owner);
    for (int row = 0; row < RowsShown(); ++row) {
        int i = offset_ + row;
        double share = shares_[static_cast<std::size_t>(i)];
        if (m && m->labels) SetDlgItemText(IDC_LABEL_PROB_LABELS[row], m->labels->str(i));
        if (LProbEdit* box = Box(row)) {
            // The stored number is the rounded percentage, the same as the text, so the box and
            // its value agree after each redraw.
            box->value = ShownPercent(share);
            box->SetText(PercentText(share).c_str());
        }
        if (CSliderCtrl* slider = Slider(row)) slider->SetPos(SliderPos(share));
    }
    ShowTotal();
}

void LabelProbDlg::ShowTotal() {
    SetDlgItemText(IDC_LABEL_PROB_TOTAL,
                   base::format(u"Probability assigned = %d percent", AssignedPercent(shares_)));
}

void LabelProbDlg::SetShare(int row, double percent) {
    SetLabelShare(shares_, offset_ + row, percent);
    ShowRows();
}

// The box has checked the range already and shows the old value after a refusal.
void LabelProbDlg::TakeBoxValue() {
    // The row last reported may lie below the rows in use, hence the clamp. It needs at least one
    // visible row, which OnCommand checks before calling.
    int row = std::clamp(currentRow, 0, RowsShown() - 1);
    LProbEdit* box = Box(row);
    if (!box) return;
    // A share of 1/3 shows as 33.3; leaving that text alone compares equal and keeps the exact 1/3
    // instead of storing 0.333.
    double shown = ShownPercent(shares_[static_cast<std::size_t>(offset_ + row)]);
    double value = ParseNumberOrKeep(box->GetWindowText(kBoxLimit), shown);
    if (value != shown && value >= 0 && value <= 100)
        SetShare(row, value);
    else
        ShowRows();
}

bool LabelProbDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A zero lParam marks the box's own message; a notification from a control carries its window
    // handle there.
    if (LOWORD(wParam) == kTakeBox && lParam == 0) {
        if (RowsShown() > 0) TakeBoxValue();
        return true;
    }
    return QZDlg::OnCommand(wParam, lParam);
}

void LabelProbDlg::OnHScroll(int, int, CWnd* bar) {
    for (int row = 0; row < RowsShown(); ++row)
        if (CSliderCtrl* slider = Slider(row); slider && slider == bar) {
            double percent = slider->GetPos();
            // Compares whole positions, so a share of 0.256 resting at 26 is not coarsened to 0.26
            // by a message that reports no movement.
            if (percent != SliderPos(shares_[static_cast<std::size_t>(offset_ + row)]))
                SetShare(row, percent);
            return;
        }
}

void LabelProbDlg::OnVScroll(int code, int pos, CWnd* bar) {
    auto* scroll = GetDlgItemAs<CScrollBar>(IDC_LABEL_PROB_SCROLL);
    if (!scroll || bar != scroll) return;
    int last = std::max(0, Labels() - kRows);
    int at = scroll->GetScrollPos();
    switch (code) {
    case SB_LINEUP: --at; break;
    case SB_LINEDOWN: ++at; break;
    // A page size of zero still moves one row.
    case SB_PAGEUP: at -= std::max(1, scroll->GetPageSize()); break;
    case SB_PAGEDOWN: at += std::max(1, scroll->GetPageSize()); break;
    case SB_TOP: at = 0; break;
    case SB_BOTTOM: at = last; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: at = pos; break;
    // Other codes, such as the end of scrolling, change nothing.
    default: return;
    }
    // Keeps offset_ + row within shares_ for each visible row, which ShowRows relies on when it
    // indexes.
    at = std::clamp(at, 0, last);
    scroll->SetScrollPos(at);
    if (at == offset_) return;
    offset_ = at;
    ShowRows();
}

void LabelProbDlg::OnOK() {
    analysis->assessstate = 1;
    ShowRows();
    double sum = 0;
    for (double s : shares_) sum += s;
    int positive = 0;
    for (int i = 0; i < Labels(); ++i) {
        // Shares of 0.2, 0.3 and 0 become 0.4, 0.6 and 0. When nothing was assigned the sum is
        // zero, and every label gets 0 rather than a division by zero.
        double p = sum > 0 ? shares_[static_cast<std::size_t>(i)] / sum : 0.0;
        // The level may hold fewer probabilities than the measure has labels; the missing ones are
        // appended in label order.
        if (i < level_->probs.GetItemsInContainer())
            level_->probs.set(p, i);
        else
            level_->probs.add(p);
        positive += p > 0;
    }
    if (positive <= 1) analysis->assessstate = 111;
    // Runs after the loop because it has to work from the new probabilities.
    if (tradeset* t = analysis->curtrades()) level_->calcce(t);
    level_->setcomments(editing::ReadWholeField(*this, IDC_OBJECT_COMMENTS).c_str());
    EndDialog(IDOK);
}
