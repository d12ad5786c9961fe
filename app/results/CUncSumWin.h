// CUncSumWin: the uncertainty summary: for every alternative the mean, deviation, median,
// extremes and 5th and 95th percentiles of its simulated results on one member.
#pragma once

#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/results/LaterRows.h"
#include "app/results/UncertaintyStatistics.h"
#include "app/views/CMavQZNView.h"

class alter;
class member;

class CUncSumWin : public CMavQZNView {
public:
    static constexpr int kTemplate = IDR_UNCERTAINTY_SUMMARY;

    CUncSumWin();

    void OnInitialUpdate() override;
    std::u16string MakeTitle() override;
    // The window closes when its member is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void BuildPicture() override;
    // A long summary is laid out with the rows in the window only; the others are added as
    // they are scrolled to, printed, saved or copied.
    void BuildArea(const pxg::TMathRect& area) override;
    void CompletePicture() override;
    void FreePictures() override;
    strvect* GetTextLines() override;
    CDialog* CreateOptionsDialog() override;
    bool ApplyOptions() override;

    // One alternative's line of the summary.
    struct Row {
        alter* alternative = nullptr;
        bool uncertain = false;
        std::u16string certain;    // without uncertain levels
        std::u16string figures[7]; // mean, deviation, median, min., 5%P, 95%P, max.
    };
    // The rows in the window's sort order, simulated afresh; false when the simulation was
    // cancelled or failed (then note says so and rows stay empty).
    bool ComputeStatistics(std::vector<Row>& rows, std::u16string& note);

    member* shownOn = nullptr;
    bool showUtilities = true;

private:
    class TextSizes;

    std::u16string Figure(double value, bool spread) const;
    // The rows below the header row at headerY; the last row's y.
    int DrawRows(std::vector<Row> rows, int headerY);
    int RowY(std::size_t k) const;
    // Row k's name and figures, measured when sized.
    void AddRow(std::size_t k, bool sized);
    void AddRows(rankbars::RowSpan rows);
    // The far corner of row k's labels once measured.
    CPoint RowCorner(std::size_t k, TextSizes& sizes) const;

    std::vector<Row> rows_; // the last build's
    int headerY_ = 0;
    int figuresX_ = 0;
    LaterRows later_{0, 1};
};
