// BBAssess: the balance beam. The user orders the items (a goal's MUF members, or every
// alternative for a measure's SUF) from the most important down and, for each item, names a
// bundle of lower-ranked items that together weigh less (lower bound) and one that weighs more
// (upper bound). The item's score lies between the two sums: a slider places it there, a ratio
// to the lower sum fixes it, and one item may carry a set score that scales all others. Done
// turns the scores into the MUF's weights or the SUF's utilities; nothing in the analysis
// changes before that.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/views/CQZNAssess.h"

namespace pxg {
class TSubpicture;
} // namespace pxg

class Bound;
class BoundSet;
class BalanceMUF;
class BalanceSUF;
class CSliderCtrl;
class CSpinButtonCtrl;
struct NMHDR;

class BBAssess : public CQZNAssess {
public:
    enum Command : int {
        kOrder = 1001,
        kRatio = 1002,
        kSetScore = 1003,
        kSlider = 1005,
        kRebuildNow = 1006, // posted to itself so that a control is not rebuilt inside its own
                            // notification
    };
    static constexpr int kTopY = 150;
    static constexpr int kRowStep = 55;
    static constexpr int kEllipseWidth = 100;
    static constexpr int kEllipseHeight = 40;
    static constexpr int kSelectedGap = 20;

    BBAssess();
    ~BBAssess() override;

    // ---- framework ----
    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    // The window closes when what it assesses, or one of its items, is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void BuildPicture() override;
    void FreePictures() override;
    void PositionControls(CDC* dc) override;
    void UpdateActiveEdit() override {}
    std::u16string GetToolTipText(int controlId) override;

    // ---- the items ----
    int ItemCount() const;
    // The item whose index stands at the position of the order; null outside it.
    namedclass* ItemAt(int position) const;
    int IndexOf(const namedclass* item) const;
    int PositionOf(const namedclass* item) const;
    // Both given and a at an earlier (more important) position than b.
    bool RanksAbove(const namedclass* a, const namedclass* b) const;
    bool InBundle(const namedclass* item, const namedclass* other, bool lower) const;
    // Adds other to item's lower or upper bundle, or takes it out when it is there.
    void ToggleBundleMember(namedclass* item, namedclass* other, bool lower);
    // The selected item one place up (towards the most important) or down; both items that
    // swap lose their bundles and leave every other bundle.
    void MoveSelected(bool up);
    void Select(namedclass* item);
    Bound* BoundOf(const namedclass* item) const;
    double Score(const namedclass* item) const;
    // The top of a row in drawing units (rows after the selected one lie lower).
    int RowTop(int position) const;

    // ---- commands ----
    void OnDone();
    void OnCancel();
    void OnRatio();
    void OnSetScore();
    void OnResetRange();
    // The slider's range and thumb as built: [min, max, pos]; false without a slider.
    bool SliderState(int& min, int& max, int& pos) const;

    // ---- state ----
    bool sufMode = false;
    namedclass* assessed = nullptr; // the goal or the measure
    std::unique_ptr<BalanceSUF> workingSuf;
    std::unique_ptr<BalanceMUF> workingMuf;
    BoundSet* bounds = nullptr; // the working copy's
    namedclass* selected = nullptr;
    std::vector<namedclass*> items; // an item's place here is its index into the bounds
    std::unique_ptr<pxg::TSubpicture> namesSet, lowerSet, upperSet, scoresSet;
    std::unique_ptr<CSpinButtonCtrl> orderControl;
    std::unique_ptr<CSliderCtrl> scoreSlider;
    CRect orderRect, sliderRect; // drawing units
    double sliderFraction = 0.5;
    int lowerColumnX = 0; // the lower-bound ellipses' left; scores +150, upper bounds +300
    bool done = false;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnDestroy() override;
    void OnLButtonUp(unsigned flags, CPoint point) override;
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    void OnHScroll(int code, int pos, CWnd* bar) override;

private:
    void OnOrderDelta(NMHDR* header, LRESULT* result);
    void OnRebuildNow() { RebuildWithControls(); }
    void RebuildSoon();
    void OnUpdateNeedsSelection(CCmdUI* ui);
    void OnUpdateAlwaysOn(CCmdUI* ui) { ui->Enable(true); }
    void OnUpdateAlwaysOff(CCmdUI* ui) { ui->Enable(false); }
    void OnNothing() {}
    // Picture parts.
    int DrawNames();
    int DrawBundleTexts(int x);
    void DrawBundleLines(int x);
    void DrawBoundColumn(int x, bool lower);
    void DrawScoresColumn(int x);
    void AddSlider(int x, int y);
    pxg::TGraphic* AddEllipse(int x, int y, namedclass* item, pxg::TSubpicture* set,
                              COLORREF fill);
    void AddEllipseText(int x, int y, std::u16string_view text, namedclass* item,
                        pxg::TSubpicture* set);
    // Asks for a number in a one-line dialog that starts with the text of value; false on
    // Cancel or a text that is no number. A text the user left as it is keeps value exactly.
    bool AskNumber(const std::u16string& caption, const std::u16string& prompt,
                   std::u16string start, double& value);
};
