// AltUncWin: the simulation graph of one alternative on one member: the cumulative
// distribution of its simulated results, a histogram of them, or both.
#pragma once

#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/views/CMavQZNView.h"

class alter;
class member;

class AltUncWin : public CMavQZNView {
public:
    static constexpr int kTemplate = IDR_ALTERNATIVE_UNCERTAINTY_GRAPH;

    AltUncWin();

    void OnInitialUpdate() override;
    std::u16string MakeTitle() override;
    // The window closes when its alternative or member is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void BuildPicture() override;
    CDialog* CreateOptionsDialog() override;
    bool ApplyOptions() override;

    alter* alternative = nullptr;
    member* shownOn = nullptr;
    bool showUtilities = true;
    bool showCumulative = true;
    bool showHistogram = true;
    int bars = 10;

    // The histogram's counts of sorted results in bars bins between lo and hi; values beyond
    // the last bin (drift of the bin bounds, or not a number) count in the last one.
    static std::vector<int> HistogramCounts(const std::vector<double>& sorted, double lo, double hi,
                                            int bars);

private:
    void DrawTexts(double lo, double hi, int n);
    void DrawHistogram(const std::vector<double>& sorted, double lo, double hi);
    void DrawCumulative(const std::vector<double>& sorted, double lo, double hi);
    void DrawNote(const char16_t* text);
};
