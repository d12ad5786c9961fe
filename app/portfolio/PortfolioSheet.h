// PortfolioSheet: the base of the two spreadsheets of the current scenario, the portfolio
// details (232) and the portfolio model (233). They only read the model: every non-zero hint
// refills them from the analysis's current scenario, and they close when that scenario goes.
#pragma once

#include <string>

#include "app/views/MavCUGSpread.h"

class Scenario;

class PortfolioSheet : public MavCUGSpread {
public:
    // titleFormat takes the preference set's name and the word for a preference set.
    PortfolioSheet(int templateId, std::u16string titleFormat);

    void OnInitialUpdate() override;
    std::u16string MakeTitle() override;
    // The sheet closes when its scenario is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void GridDoubleClick(int, int, const CRect&, CPoint, bool) override {}

    Scenario* FilledScenario() const { return scenario_; }

protected:
    // Empties the grid with the sheets' cell style and size; the font on the first fill only.
    void StartFill(int columns, int rows);
    void EndFill();
    void Text(int column, int row, std::u16string_view text);
    void Number(int column, int row, double value);
    // The analysis's word for the class, or the fallback.
    std::u16string Word(int vocabIndex, std::u16string_view fallback) const;

    Scenario* scenario_ = nullptr;

private:
    std::u16string titleFormat_;
};
