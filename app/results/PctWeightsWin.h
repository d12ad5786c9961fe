// PctWeightsWin: every measure's overall weight as a percentage beside its effective weight,
// its share of the differences the alternatives actually show on it.
#pragma once

#include <vector>

#include "app/views/CMavQZNView.h"

class analysis;

// One value per measure in analysis order: (u(best) - u(worst)) x overall weight over its
// total, in percent; 0 for every measure with fewer than two alternatives or no spread.
std::vector<double> ComputeEffectiveWeights(analysis& a);

class PctWeightsWin : public CMavQZNView {
public:
    PctWeightsWin();

    void OnInitialUpdate() override;
    std::u16string MakeTitle() override;
    void BuildPicture() override;
    strvect* GetTextLines() override;

private:
    std::u16string SetName() const;
    std::vector<int> MeasureOrder();
};
