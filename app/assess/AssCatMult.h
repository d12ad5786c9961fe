// AssCatMult: the category multipliers of one measure in the current preference set, typed one
// per category. A measure built from categories takes as its level the sum of the category
// levels, each times its multiplier; Done stores the multipliers and recomputes the levels.
#pragma once

#include <memory>

#include "app/views/CQZNAssess.h"

class measure;
class qzint;

class AssCatMult : public CQZNAssess {
public:
    enum Command : int { kDone = 280, kCancel = 281 };

    AssCatMult();
    ~AssCatMult() override;

    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    // The window closes when what it assesses is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void BuildPicture() override;

    // The category index shown in a row.
    int CategoryOfRow(int row) const;
    int Rows() const;

    void OnDone();
    void OnCancel();

    measure* meas = nullptr;
    std::unique_ptr<qzint> order; // the rows' category indices, in the sort order
    int multiplierX = 0;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnUpdateAlwaysOn(CCmdUI* ui) { ui->Enable(true); }
};
