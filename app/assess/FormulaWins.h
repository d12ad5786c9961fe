// The formula windows of the Review menu: SUFFormulaWin lists every measure's SUF ranges with
// their coefficients on the display scale; MUFFormulaWin lists every goal's MUF with its
// scaling constant, method and interaction term, and the weights of its members. Both are
// read-only and can be saved as text.
#pragma once

#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/views/CMavQZNView.h"

class goal;
class strvect;
class sufrng;

class SUFFormulaWin : public CMavQZNView {
public:
    static constexpr int kTemplate = IDR_SUF_FORMULAS;
    SUFFormulaWin();
    void OnInitialUpdate() override;
    std::u16string MakeTitle() override;
    void BuildPicture() override;
    strvect* GetTextLines() override;
    // The seven numbers of a range: minimum, maximum, midpoint level, midpoint utility (0..1),
    // a and b on the display scale, c.
    static std::vector<double> RangeValues(sufrng* r);
};

class MUFFormulaWin : public CMavQZNView {
public:
    static constexpr int kTemplate = IDR_MUF_FORMULAS;
    MUFFormulaWin();
    void OnInitialUpdate() override;
    std::u16string MakeTitle() override;
    void BuildPicture() override;
    strvect* GetTextLines() override;
    // Goals breadth first from the overall goal, children in member order.
    std::vector<goal*> GoalOrder();
    std::u16string GoalLine(goal* g);
    std::u16string Heading();
};
