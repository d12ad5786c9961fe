// DirectSUFAssess: direct entry of a directly assessed SUF. One row per label of a labelled
// measure, or per alternative of a numeric one: its name, the alternative's level, a box with
// the utility on the analysis's display scale and a bar 400 units long at utility 1 whose end
// the user drags. Done stores the working SUF in the current preference set; any other close
// drops it.
#pragma once

#include <memory>

#include "app/views/CQZNAssess.h"
#include "app/views/WtBar.h"

class directsuf;
class measure;
class number;
class qzint;

class DirectSUFAssess : public CQZNAssess {
public:
    enum Command : int { kDone = 280, kCancel = 281 };
    static constexpr int kBarLength = 400;
    static constexpr int kRowStep = 40;
    static constexpr int kFirstRowY = 205;

    DirectSUFAssess();
    ~DirectSUFAssess() override;

    // ---- framework ----
    ViewKind GetViewKind() const override { return kDirectSuf; }
    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    // The window closes when what it assesses is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void BuildPicture() override;
    void UpdateActiveEdit() override;

    // ---- rows ----
    int Rows() const;
    // The index into the SUF's utilities of a row: the label, or the alternative from the order.
    int ItemOfRow(int row) const;
    // The utility on 0..1 of a display value and back.
    double ToUnit(double shown) const;
    double ToShown(double unit) const;
    // The utility a bar of that length stands for, clamped to 0..1.
    static double UtilityOfLength(int length);

    // ---- commands ----
    void OnDone();
    void OnCancel();
    void OnBeginGroupAssessment();
    void OnEndGroupAssessment();

    // ---- state ----
    std::unique_ptr<directsuf> workingSuf; // dropped unless Done stores it
    measure* assessedMeasure = nullptr;
    std::unique_ptr<qzint> order;          // numeric measures: the alternatives' row order
    wtbararr bars;
    int hoveredBar = -1;
    int barOriginX = 0;
    bool barDragging = false;
    bool groupQuestionOpen = false;
    int savedSlot = 0;
    int questionRow = 0;
    double editLow = 0.0, editHigh = 1.0;
    bool labelled = false;
    bool closing = false;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnDestroy() override;
    void OnMouseMove(unsigned flags, CPoint point) override;
    void OnLButtonDown(unsigned flags, CPoint point) override;
    void OnLButtonUp(unsigned flags, CPoint point) override;
    // A bar drag whose capture went elsewhere stops where its last move left the bar.
    void OnCaptureChanged(CWnd* wnd) override;

private:
    pxg::TGPoint ToDrawingUnits(CPoint client);
    number* UtilityNumber(int row) const;
    // The row's box shows the utility (stru) and takes its display value.
    void ShowInEdit(int row, double unit);
    // The bar of the row ends at the utility, its handle remade.
    void SetBarTo(int row, double unit);
    void OnUpdateAlways(CCmdUI* ui) { ui->Enable(true); }
    void OnUpdateSort(CCmdUI* ui);
};
