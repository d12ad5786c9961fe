// LabelProbDlg: "Define Label Probabilities": an alternative's uncertain level on a labelled
// measure as a probability per label, set with sliders or percentages, five rows at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/shell/QZDlg.h"
#include "app/views/WtEdit.h"

class CScrollBar;
class CSliderCtrl;
class lprob;

// Sets label i to percent / 100. When the total would pass 1, or was 1 already, the other
// labels are scaled to share what is left, so the total becomes exactly 1; otherwise only
// label i changes.
void SetLabelShare(std::vector<double>& shares, int i, double percent);
// The sum of the shares, held within 0 to 1, in whole percent (truncated).
int AssignedPercent(const std::vector<double>& shares);

// Leaves its result in the analysis's assessment state: 1 when two or more labels end with a
// positive probability, 111 when at most one does, 2 when cancelled.
class LabelProbDlg : public QZDlg, public LProbEditHost {
public:
    static constexpr int kRows = 5;

    LabelProbDlg(CWnd* parentWnd, lprob* subject);
    ~LabelProbDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;

    const std::vector<double>& Shares() const { return shares_; }
    int Offset() const { return offset_; }
    // The row whose box had the last key press (its boxes report it).
    int currentRow = 0;
    void SetCurrentBox(int index) override { currentRow = index; }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnHScroll(int code, int pos, CWnd* bar) override;
    void OnVScroll(int code, int pos, CWnd* bar) override;

private:
    int Labels() const { return static_cast<int>(shares_.size()); }
    int RowsShown() const { return Labels() < kRows ? Labels() : kRows; }
    CSliderCtrl* Slider(int row) const;
    LProbEdit* Box(int row) const;
    void SetShare(int row, double percent);
    void TakeBoxValue();
    void ShowRows();
    void ShowTotal();

    lprob* level_;
    std::vector<double> shares_;
    int offset_ = 0;
    std::vector<std::unique_ptr<LProbEdit>> boxes_;
};
