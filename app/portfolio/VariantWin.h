// VariantWin: the variants of one alternative in one scenario, as points of benefit against
// total cost (in percent of the alternative's own) joined in order of cost, with a table of the
// alternative's and the selected variant's ratio, benefit, total cost and budget costs. The
// user selects a variant by clicking or with the arrow keys, adds one above or below, drags
// it between its neighbours, types amounts or percentages, renames and deletes. Everything
// happens on a working copy of the set; Done stores it, Cancel drops it.
//
// Drawing units: a variant with cost fraction c and benefit fraction b lies at
// x = 150 + 450 c / cmax, y = 400 - 325 b / bmax, where cmax and bmax are the most costly
// variant's fractions.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/shell/UndoItem.h"
#include "app/views/CQZNAssess.h"
#include "graphics/TGPoint.h"

class Scenario;
class alter;
class variant;
class variantSet;

namespace pxg {
class TRectangle;
}

class VariantWin : public CQZNAssess, public AssessUndoTarget {
public:
    static constexpr int kTemplateId = IDR_ALTERNATIVE_VARIANTS;
    static constexpr int kAddAbove = 136;
    static constexpr int kAddBelow = 138;
    static constexpr int kDelete = 602;
    static constexpr int kDone = 1;
    static constexpr int kCancel = 2;
    // Box numbers; the control ids are 3000 more.
    static constexpr int kRatioBox = 1001;
    static constexpr int kBenefitBox = 1002;
    static constexpr int kTotalCostBox = 1003;
    static constexpr int kCostBox = 1100; // + budget index
    static constexpr int kPercentOffset = 200;
    static constexpr int kNameBox = 1400;
    static constexpr int kCommentsBox = 1401;

    VariantWin();
    ~VariantWin() override;

    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    void BuildPicture() override;
    void FreePictures() override;
    void UpdateActiveEdit() override;
    strvect* GetTextLines() override { return nullptr; }
    // The window closes when its scenario or alternative is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void OnObjectDeleted(namedclass* object) override;
    // Undo of a drop: the selected variant goes back to the marker corner it was dragged from.
    void MovePoint(const pxg::TGPoint& corner, bool apply) override;

    // ---- commands (public for the tests) ----
    void OnDone();
    void OnCancel();
    void OnAddAbove() { AddVariant(true); }
    void OnAddBelow() { AddVariant(false); }
    void OnDeleteVariant();
    void SelectVariant(int position);

    variantSet* WorkingSet() const { return working_.get(); }
    variant* Selected() const { return selected_; }
    int SelectedPosition() const;
    // The variant's point in drawing units under the last build's bounds.
    pxg::TGPoint VariantPoint(const variant* v) const;
    double BenefitMax() const { return bmax_; }
    double CostMax() const { return cmax_; }

protected:
    const CommandMap& GetCommandMap() const override;
    void OnDestroy() override;
    void OnLButtonDown(unsigned flags, CPoint point) override;
    void OnMouseMove(unsigned flags, CPoint point) override;
    void OnLButtonUp(unsigned flags, CPoint point) override;
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    // A point drag whose capture went elsewhere ends where it began.
    void OnCaptureChanged(CWnd* wnd) override;

private:
    void AddVariant(bool above);
    // The working set into the scenario, or the alternative's set deleted when the identity
    // is left alone; false when the scenario holds that already.
    bool StoreWorkingSet();
    void StoreNameAndComments();
    // Stores the name, comments, benefit and budget costs the boxes show; a benefit or cost
    // that would pass a neighbour is refused as when it is typed.
    void StoreAllBoxes();
    bool InAllowedRange(double value, int k, bool benefit);
    double BoxValue(int box, double fallback);
    void Step(int by);
    void HighlightVariant(pxg::TRectangle* marker);
    void SetDragBounds();
    // Places the selected variant where its marker's top-left corner is.
    void DropAt(const pxg::TGPoint& corner);
    bool Usable() const;
    // Typed value of a box of the table; false when it was refused.
    bool ApplyTyped(int id, double v);
    // The point goes back where the drag began; the variant is left as it was.
    void CancelPointDrag();

    // ---- the picture ----
    void DrawAxes();
    void DrawCurve();
    int DrawTable();
    int LabelColumn(int x, int y, const std::vector<std::u16string>& texts);
    void BoxColumn(int x, const std::vector<std::pair<int, double>>& rows);

    Scenario* scenario_ = nullptr;
    alter* alt_ = nullptr;
    std::unique_ptr<variantSet> working_;
    std::unique_ptr<variantSet> shown_; // the working set as the window first showed it
    variant* selected_ = nullptr;
    double bmax_ = 1.0, cmax_ = 1.0;
    std::vector<pxg::TRectangle*> markers_; // not owned: the picture's, in set order
    pxg::TRectangle* highlight_ = nullptr;
    bool dragEnabled_ = false;
    bool dragging_ = false;
    int boundLeft_ = 0, boundTop_ = 0, boundRight_ = 0, boundBottom_ = 0;
    pxg::TGPoint last_;
    pxg::TGPoint corner_; // the dragged marker's top-left corner
    pxg::TGPoint start_;  // the corner where the drag began
    bool closing_ = false;
};

// The window the main frame opens for template 200.
CView* NewVariantWin();
