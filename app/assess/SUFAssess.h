// SUFAssess: the SUF editor, a graph of a numeric measure's single-measure utility function on
// which the user drags, types, splits and resets the points of its ranges, or answers a
// midvalue or lottery question about a range. It edits a copy; Done stores it.
//
// Drawing units: x of a level v is 150 + 450 (v - lo)/(hi - lo), y of a utility u is
// 400 - 325 u; a point's marker is the 10 by 10 square around it.
#pragma once

#include <memory>
#include <vector>

#include "app/shell/QuestionKinds.h"
#include "app/shell/UndoItem.h"
#include "app/views/CQZNAssess.h"

class SufEdit;
class suf;
class sufrng;

namespace pxg {
class TPolyline;
}

class SUFAssess : public CQZNAssess, public AssessUndoTarget {
public:
    enum PointKind { kSplitPoint = 3005, kMidpoint = 3006 };
    enum Mode { kEditing = 0, kMidvalue = 1, kLottery = 2 };

    SUFAssess();
    ~SUFAssess() override;

    // ---- framework ----
    ViewKind GetViewKind() const override { return kSufAssess; }
    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    // The window closes when what it assesses is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void BuildPicture() override;
    void FreePictures() override;
    void DeleteEdits() override;

    // ---- the model's coordinates ----
    int XOf(double level) const;
    int YOf(double utility) const;

    // ---- selection and edits ----
    void SelectRange(sufrng* range);
    void SelectSplitPoint(int index, bool updateEdits);
    // Moves the selected point so that its marker's top-left corner is at the point (drawing
    // units); with apply the SUF changes. Undo calls it with the record's corner.
    void MovePoint(const pxg::TGPoint& corner, bool apply) override;
    // A value typed into one of the edits (Tab, Enter, Up, Down).
    void EditEntered(SufEdit& edit);
    // A box the user left is taken as its Tab would take it.
    bool TakeEdit(QZEdit& box) override;
    void UpdateActiveEdit() override;

    // ---- commands ----
    void OnDone();
    void OnCancel();
    void OnResetRange();
    void OnSplitRange();
    void OnDeleteSplitPoint();
    void OnAssessValue();
    void OnAssessUtility();
    bool CanSplitOrReset() const;
    bool CanDeleteSplit() const;
    bool CanAssess() const;
    // Done (apply) or Cancel of a question: back to editing with the former selection.
    void FinishQuestion(bool apply);

    // ---- state: the copy of the SUF being assessed, its marks in the picture, the range
    // selected, the question's boxes and the drag ----
    measure* shownMeasureOfSuf = nullptr;
    std::unique_ptr<suf> workingSuf;
    pxg::TPolyline* highlight = nullptr; // in the picture
    pxg::TPolyline* curve = nullptr;     // in the picture
    pxg::TRectangle* selectionBox = nullptr;
    std::unique_ptr<pxg::TSubpicture> selectionSet;
    int mode = kEditing;
    std::vector<pxg::TRectangle*> handleMarkers; // not owned: the picture's markers
    std::vector<double> handleLevels;
    sufrng* selectedRange = nullptr;
    sufrng* rangeAbove = nullptr;
    sufrng* rangeBelow = nullptr;
    int selectedSplit = -1;
    double lowerBound = 0.0, upperBound = 0.0;
    double lo = 0.0, hi = 1.0;
    int activeEditId = -1;
    SufEdit* utilityEdit = nullptr;
    SufEdit* levelEdit = nullptr;
    SufEdit* questionLevelEdit = nullptr;
    SufEdit* probabilityEdit = nullptr;
    std::unique_ptr<pxg::TGPoint> dragStart; // null when no drag runs
    pxg::TGPoint dragCorner;                 // the marker's corner where the drag is now
    pxg::TGPoint dragFrom;                   // the mouse position the drag is at
    bool mayDrag = false;
    int selectedKind = kMidpoint;
    bool firstSelection = true;
    bool restoreSelection = false;
    bool closing = false;
    bool reAsk = false;
    bool refused = false; // the measure's range cannot be drawn
    double x1 = 0, x2 = 0, m = 0, P = 0, u1 = 0, u2 = 0, um = 0;
    pxg::TLabel* oneMinusPLabel = nullptr;
    pxg::TLabel* riskLabel = nullptr;
    pxg::TLabel* bValueLabel = nullptr;
    pxg::TLabel* aToBLabel = nullptr;
    pxg::TLabel* bToCLabel = nullptr;
    // The last failure the mouse handlers reported in the status bar.
    std::u16string lastMouseFault;

protected:
    // Runs inside the guarded part of every point move, after the SUF changed; a failure
    // there (or earlier) puts the SUF back as it was.
    virtual void AfterPointMoved() {}
    const CommandMap& GetCommandMap() const override;
    void OnDestroy() override;
    void OnLButtonDown(unsigned flags, CPoint point) override;
    void OnMouseMove(unsigned flags, CPoint point) override;
    void OnLButtonUp(unsigned flags, CPoint point) override;
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    // A point drag whose capture went elsewhere ends where it began, as Escape ends it.
    void OnCaptureChanged(CWnd* wnd) override;

private:
    // The ids of the level and utility boxes, shared by the files of the window.
    static constexpr int kLevelEdit = qkind::sufLevelForUtility;
    static constexpr int kUtilityEdit = qkind::sufUtility;

    pxg::TGPoint ToDrawingUnits(CPoint client);
    void AddRangeCurve(sufrng* range, pxg::TPolyline* line);
    void RedrawCurve();
    void AddEndHandle(int which, sufrng* range);
    void DrawSelectionBox(pxg::TRectangle* marker, int kind);
    void ShowEditCaptions(int kind);
    SufEdit* AddSufEdit(int kind, double value, double lower, double upper, int id, int x, int y,
                        int width, int height);
    void AddButton(int id, const char16_t* text, int x, int y);
    void EnableRangeButtons();
    void SelectPointAtLevel(double level);
    void MovePointChecked(const pxg::TGPoint& corner, bool apply);
    void BeginDrag(const pxg::TGPoint& p);
    void EndDrag(const pxg::TGPoint& p);
    // The point goes back where the drag began; nothing is stored.
    void CancelPointDrag();
    void ShowLiveEdits(const pxg::TGPoint& corner);
    void ReportMouseFault(const char* what);
    void TypedEditing(SufEdit& edit, double value);
    bool PrepareQuestion();
    void BuildMidvalueQuestion();
    void BuildLotteryQuestion();
    void ShowRiskPremium();
    void UpdateMidvalueDrawing();
    void DropMidvalue(const pxg::TGPoint& release);
    void OnBeginGroupAssessment();
    void OnEndGroupAssessment();
    void OnUpdateDoneCancel(CCmdUI* ui);
    void OnUpdateSplitReset(CCmdUI* ui);
    void OnUpdateDeleteSplit(CCmdUI* ui);
    void OnUpdateAssess(CCmdUI* ui);
};
