// QZScatter: the scatter diagram: alternatives (or a portfolio's items) as points over two
// members, with name labels the user adds and removes by clicking, bubbles sized by a third
// member, utility curves, and in frontier mode the cumulative benefit-cost curve.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "app/results/QZScatterDlg.h"
#include "app/results/UtilityCurves.h"
#include "app/views/CMavQZNView.h"

class Scenario;
class alter;
class namedclass;
class portfolio;

class QZScatter : public CMavQZNView {
public:
    QZScatter();

    // The mode and settings from the options dialog; without one, portfolio mode.
    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    bool ApplyOptions() override;
    CDialog* CreateOptionsDialog() override;
    void BuildPicture() override;
    void OnHoverObject(const pxg::TGPoint& point, pxg::TGraphic* graphic) override;
    // The window closes when a member or the scenario it shows is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void OnObjectDeleted(namedclass* object) override;

    // A point's square (or bubble) filled with the colour item; a marker with a model object
    // also joins the hit-test picture.
    void AddMarker(int x, int y, int radius, std::u16string_view colourItem, namedclass* model);
    // The part of curve v that runs through piece a of x's SUF and piece b of y's.
    void AddPieceCurve(int a, int b, double v);
    // The frontier's status line for an alternative (null: cleared after a hover).
    void ShowFrontierStatus(alter* x, bool fromHover);
    // Labels the point under a click, or takes the label off a clicked name.
    void ClickAt(const pxg::TGPoint& point);

    ScatterSettings settings;
    int itemCount = 0;
    CurveWeights curveWeights;
    Scenario* scenario = nullptr;
    portfolio* shownPortfolio = nullptr; // the scenario's current one, taken at every build
    std::vector<std::uint8_t> labelFlags;
    int flagCount = -1;
    pxg::TGraphic* lastHovered = nullptr;
    // Frontier mode: per alternative index.
    std::vector<double> ratios, benefits, costs, cumBenefits, cumCosts;
    pxg::TLabel* statusLabel = nullptr;
    bool statusFromHover = false;

protected:
    void OnLButtonDown(unsigned flags, CPoint point) override;

private:
    void Apply(const QZScatterDlg* dialog);
    void SetTitle(bool initial);
    bool TakePortfolio();
    int ItemIndex(namedclass* item);
    namedclass* ItemAt(int position, const std::vector<int>& ranking);
    bool Included(namedclass* item);
    // The item's place: its values on the two members, or its total cost and benefit.
    std::pair<double, double> ItemValues(namedclass* item);
    void UpdateLabelFlags(const std::vector<int>& ranking);
    void BuildScatterPicture();
    void DrawScatterAxes(double xMin, double xMax, double yMin, double yMax);
    void DrawPoints(const std::vector<int>& ranking, double xMin, double xMax, double yMin,
                    double yMax);
    void DrawLegend();
    void AddCurves();
    void BuildFrontierPicture();
    std::vector<int> FrontierOrder();
    void DrawFrontierAxes(double bTotal, double cTotal);

    bool applied_ = false;
};
