// SUFWin: one measure's SUF under the view's preference set, drawn as its curve over the
// measure's range with the alternatives' levels as ticks, or, for a label measure assessed
// directly, as a histogram of the labels' utilities. Read-only; Update picks another measure.
#pragma once

#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/views/CMavQZNView.h"

class measure;
class suf;

class SUFWin : public CMavQZNView {
public:
    static constexpr int kTemplate = IDR_COMMON_UNITS;
    static constexpr int kLeft = 150, kWidth = 450, kBottom = 400, kHeight = 325;

    SUFWin();
    ~SUFWin() override;

    void OnInitialUpdate() override;
    std::u16string MakeTitle() override;
    void BuildPicture() override;
    // The window closes when its measure is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void OnObjectDeleted(namedclass* object) override;

    // x of a level on the level axis.
    int LevelX(double level) const;
    // Whether the histogram question applies: a label measure with a direct SUF.
    bool HistogramPossible() const;

    measure* meas = nullptr;
    suf* shownSuf = nullptr;
    std::vector<int> xs, ys; // the curve's points
    bool histogram = false;
    int barOrigin = 0;
    int tickCount = 0; // ticks drawn by the last build

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnUpdateWindow();
    void OnUpdateAlwaysOn(CCmdUI* ui) { ui->Enable(true); }
    // Asks "Draw Histogram for %s?"; false on Cancel.
    bool AskHistogram();
    void DrawGraph();
    void DrawHistogram();
    void CollectCurve();
};
