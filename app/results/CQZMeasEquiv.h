// CQZMeasEquiv: the measure equivalents ranking: every alternative's overall utility restated
// as the level of one measure at which an alternative best on every other measure would reach
// it, with the alternatives that fail a cutoff marked.
#pragma once

#include <vector>

#include "app/results/RankingView.h"

class measure;

class CQZMeasEquiv : public RankingView {
public:
    CQZMeasEquiv();

    void OnInitialUpdate() override;
    bool ApplyOptions() override;
    CDialog* CreateOptionsDialog() override;
    void BuildPicture() override;
    strvect* GetTextLines() override;

    measure* Measure() const;
    // The equivalent level of every alternative (analysis order), -1e99 where none reaches
    // its overall utility; and the overall utilities.
    std::vector<double> utilities, equivalents;
    std::vector<int> order;
    // The refusal of a measure without weight was shown in a box once; later builds say it
    // in the picture.
    bool refusalShown = false;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnUpdateOptions();
    bool Refused();
    void Compute();
    void ColourRow(pxg::TGraphic* g, bool failed);
};
