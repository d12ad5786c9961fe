// AHPSpread: the AHP pairwise matrix window. A square grid of the ratios between the items
// compared (a measure's alternatives or labels, an AHP SUF's representatives, a goal's
// members), the priorities they imply on the diagonal and the consistency figures in the
// corner. The window edits a copy of the model's matrix: Done stores a copy of it, Cancel and
// any other close drop it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "app/views/MavCUGSpread.h"
#include "app/views/QuestionnaireSources.h"

class CButton;
class ahparray;
class namedarr;
class namedclass;
class qzint;

class AHPSpread : public MavCUGSpread, public PairwiseQuestionnaireSource {
public:
    static constexpr double kMaxRatio = 1000.0;
    static constexpr COLORREF kAssessed = 0xFF8080;
    static constexpr COLORREF kGroupAssessed = 0x80FF80;
    static constexpr COLORREF kDiagonal = 0xC0C0C0;
    static constexpr COLORREF kPlain = 0xFFFFFF;
    static constexpr COLORREF kOutlier = RGB(255, 255, 0);

    AHPSpread();
    ~AHPSpread() override;

    // ---- framework ----
    ViewKind GetViewKind() const override { return kAhpSpread; }
    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    // The window closes when what it assesses is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void FillGrid() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    // ---- what the questionnaire reads ----
    namedclass* AssessedObject() override { return subject; }
    namedarr* ComparedElements() override { return items; }
    bool ComparesLabels() const override { return labelsMode; }

    // ---- the grid's events ----
    bool MayEditCell(int col, int row, int key) override;
    bool GridEditFinished(int col, int row, CWnd* editor, std::u16string_view text,
                          bool cancelled) override;
    bool GridEditContinue(int col, int row, int nextCol, int nextRow) override;
    void GridDoubleClick(int col, int row, const CRect& rect, CPoint point,
                         bool processed) override;

    // ---- the matrix ----
    // The item of a grid row or column (the label's index in labels mode).
    int ItemAt(int position) const;
    std::u16string ItemName(int item) const;
    // The ratio of item r over item c; r's priority when they are the same.
    double PairValue(int r, int c) const;
    bool PairIsGroup(int a, int b) const;
    void Recompute();
    void RefreshCells();
    // Stores x as the ratio of item a over item b (as its reciprocal the other way round);
    // mark records the pair as assessed. False after "Max AHP ratio is 1000".
    bool SetRatio(double x, int a, int b, bool mark);
    // The next cell of the same half of the grid, as the pairwise dialog's Next takes it.
    std::pair<int, int> NextPair(int row, int col) const;
    // Replaces the pair's group answers by their current value after asking; false when kept.
    bool ReplaceGroupLevel(int a, int b);
    // Writes the matrix as text (UTF-16, CR LF, columns in blocks of four) through a file
    // that replaces the old one only when complete; false after saying why.
    bool WriteText(const std::u16string& path);

    // ---- commands ----
    void OnDone();
    void OnCancelAssessment();
    void OnHideWeights();
    void OnCrOnly();
    void OnHideStatistics();
    void OnEstimateRatios();
    void OnIdentifyOutliers();
    // Marks the count pairs that deviate most; a count below 1 does nothing.
    void ShowOutliers(int count);
    void OnSaveAsTextAhp();
    void OnBeginGroupAssessment();
    void OnEndGroupAssessment();

    // ---- state ----
    namedclass* subject = nullptr; // the measure or goal assessed
    namedarr* items = nullptr;     // null in labels mode
    bool labelsMode = false;
    int n = 0;
    std::unique_ptr<ahparray> matrix;
    int adjust = 0;
    bool hideWeights = false;
    bool crOnly = false;
    bool hideStatistics = false;
    bool estimate = false;
    bool nextPair = false;
    double lmax = 0, ci = 0, cr = 0;
    int pairA = 0, pairB = 0;
    std::u16string editText;
    double editValue = 0;
    std::unique_ptr<qzint> itemOrder;
    std::unique_ptr<CButton> doneButton;
    std::unique_ptr<CButton> cancelButton;
    int savedSlot = 0;
    std::set<std::pair<int, int>> outlierCells; // grid (row, column) coloured until an edit

protected:
    const CommandMap& GetCommandMap() const override;
    void OnSize(int type, int cx, int cy) override;
    void OnDestroy() override;

private:
    bool IsMeasure() const;
    // After any change: priorities and figures recomputed, cells refreshed, weights stale.
    void AfterChange();
    void OnUpdateHideWeights(CCmdUI* ui) { ui->SetCheck(hideWeights); ui->Enable(true); }
    void OnUpdateCrOnly(CCmdUI* ui) { ui->SetCheck(crOnly); ui->Enable(true); }
    void OnUpdateHideStatistics(CCmdUI* ui) { ui->SetCheck(hideStatistics); ui->Enable(true); }
    void OnUpdateEstimate(CCmdUI* ui) { ui->SetCheck(estimate); ui->Enable(true); }
    void OnUpdateAlwaysOn(CCmdUI* ui) { ui->Enable(true); }
    // Group questions need a group preference set.
    void OnUpdateBeginGroup(CCmdUI* ui);
    // Enabled while the sheet's own question waits to be ended (GroupQuestionToEnd).
    void OnUpdateEndGroup(CCmdUI* ui);
    void OnQuestionnaire();
};
