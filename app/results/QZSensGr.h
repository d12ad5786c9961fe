// QZSensGr: the sensitivity graph. Every shown alternative is a line from its overall utility
// when one member has no weight (left) to its utility on that member alone (right); the
// horizontal axis is the member's overall weight, and a marker shows its present weight.
// SensLine records one line with its legend entry.
#pragma once

#include <cstdint>
#include <memory>

#include "app/results/RankingView.h"
#include "app/shell/ViewGraphicArrays.h"
#include "model/core/QZObject.h"

class alter;
class CQZSensGrDlg;

class SensLine : public QZObject {
public:
    static constexpr std::uint16_t classId = 274;

    SensLine() = default;
    SensLine(const SensLine&) = default;
    std::uint16_t isA() const override { return classId; }
    virtual const char16_t* nameOf() const { return u"Sensitivity Line"; }

    int startX = 0, startY = 0;
    int endX = 0, endY = 0;
    int labelX = 0, labelY = 0;
    int labelPosition = 0;
    alter* alternative = nullptr;
};

class QZSensGr : public RankingView {
public:
    // Label orders of the legend.
    enum LabelOrder { kLocalRank = 0, kOverallRank = 1, kName = 2 };

    QZSensGr();
    ~QZSensGr() override;

    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    bool ApplyOptions() override;
    CDialog* CreateOptionsDialog() override;
    void BuildPicture() override;

    // "Line %d" with ((position + 1) mod 14) + 1 as pen, text and fill colour.
    void ColorByRank(pxg::TGraphic* graphic, int position);
    static int LineColourNumber(int position) { return (position + 1) % 14 + 1; }

    // The settings (rankMember is the sensitivity member).
    int lineCount = 0;
    int labelOrder = kLocalRank;
    senslinearr lines;

private:
    void Take(const CQZSensGrDlg& dialog);
    // Left and right ends of every alternative on one scale; lo and hi of both ends.
    void ComputeEnds(std::vector<double>& left, std::vector<double>& right, double& lo,
                     double& hi);
    void MakeLines(const std::vector<double>& left, const std::vector<double>& right, double lo,
                   double hi);
    void DrawFrame(double lo, double hi);
    void DrawLines();
};
