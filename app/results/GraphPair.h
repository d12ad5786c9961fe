// GraphPair: the pairwise utility graph: the curves of equal utility of two measures over
// their ranges, every other measure held fixed, with the leading alternatives as plus signs.
#pragma once

#include "app/results/UtilityCurves.h"
#include "app/views/CMavQZNView.h"

class measure;
class suf;

class GraphPair : public CMavQZNView {
public:
    GraphPair();

    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    void BuildPicture() override;
    // "Update active window...": the pair dialog filled from the window.
    CDialog* CreateOptionsDialog() override;
    // One measure on both axes is refused ("Only one measure selected"): nothing changes.
    bool ApplyOptions() override;
    // The window closes when either measure is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void OnObjectDeleted(namedclass* object) override;
    // The part of curve v (number i) through piece a of x's SUF and piece b of y's.
    virtual void AddPieceCurve(int a, int b, double v, int i);

    measure* xMeasure = nullptr;
    measure* yMeasure = nullptr;
    suf* xSuf = nullptr;
    suf* ySuf = nullptr;
    int curves = 4;
    int alternativesShown = 0;
    double chosenUtility = -1e99;
    CurveWeights weights;

private:
    void SetTitle() { title = MakeTitle(); }
    std::u16string MakeTitle() override;
    void AddCornerLabels();
    void DrawAlternatives();
    void DrawFrameAndTitles();

    // The points of one piece pair's curve, kept for the next pair.
    std::vector<CurvePoint> piecePoints;
};
