// PortfolioModel: the portfolio model of the current scenario, one line per alternative (per
// variant for an alternative with several) with its benefit, its cost on each budget and
// whether the stored portfolio selects it, then the constraints' descriptions.
#pragma once

#include <vector>

#include "app/portfolio/PortfolioSheet.h"
#include "app/resources/ResourceIds.h"

class namedclass;

class PortfolioModel : public PortfolioSheet {
public:
    static constexpr int kTemplateId = IDR_PORTFOLIO_MODEL;

    PortfolioModel();
    void FillGrid() override;

private:
    std::vector<namedclass*> Lines() const;
    bool Selected(namedclass* item) const;
};
