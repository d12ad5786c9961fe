// GraphAltWin: how one alternative scores on the members of a goal: a bar per member, tall as
// the utility and wide as the weight (or equal), or a petal diagram of wedges; the members
// beyond the number of bars pooled into "Other".
#pragma once

#include <string>

#include "app/results/GraphAltDlg.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/views/CMavQZNView.h"
#include "model/core/QZObject.h"

// One bar or wedge of the picture.
class AltBar : public QZObject {
public:
    static constexpr std::uint16_t kClassId = 273;
    std::uint16_t isA() const override { return kClassId; }

    int left = 0, top = 0, right = 0, bottom = 0;
    int legendLeft = 0, legendTop = 0, legendRight = 0, legendBottom = 0;
    int startX = 0, startY = 0, endX = 0, endY = 0;
    std::u16string name; // at most 255 characters
};

class GraphAltWin : public CMavQZNView {
public:
    GraphAltWin();

    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    CDialog* CreateOptionsDialog() override;
    bool ApplyOptions() override;
    void BuildPicture() override;
    // The window closes when the alternative or the goal is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void OnObjectDeleted(namedclass* object) override;
    virtual void DrawBars();
    virtual void MakeBars();

    GraphAltSettings settings;
    altbararr bars;
    bool hasOther = false;
    int centreX = 300, centreY = 237, radius = 150;
    int legendBottom = 440;

private:
    void SetTitle() { title = MakeTitle(); }
    std::u16string MakeTitle() override;
    void SetBarColor(pxg::TGraphic* shape, int j);
    void DrawAxesAndCaption();
};
