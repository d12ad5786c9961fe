// A reference window for the view base's tests: it lists the alternatives of its preference set
// as labels with bars, sorted by the view's key, under the preference-set caption, with a line
// below, and gives the same list as text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/views/CMavQZNView.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/qzint.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"

namespace viewtest {

// The template id the tests give the reference view.
inline constexpr int kReferenceTemplate = 990;

class ReferenceView : public CMavQZNView {
public:
    ReferenceView() {
        textOutput = true;
        sortKind = SORT_KIND_ALTERNATIVES;
        rowKind = cid::alter;
        sortKey1 = IDC_SORT_ROWS_NAME;
        sortDir1 = IDC_SORT_ROWS_ASCENDING;
        title = u"Reference";
    }

    void OnInitialUpdate() override {
        CMavQZNView::OnInitialUpdate();
        BuildPicture();
    }

    void BuildPicture() override {
        ++builds;
        shownSet = ViewPrefSet();
        AddPrefSetCaption(20, 50);
        std::unique_ptr<qzint> order(
            MakeSortOrder(sortKey1, sortDir1, &analysisShown->alts, nullptr));
        for (int k = 0; k < order->GetItemsInContainer(); ++k) {
            alter* a = analysisShown->a(order->i(k));
            const int y = 100 + 30 * k;
            AddTextLabel(50, y, 20, a->name(), a);
            pxg::TRectangle* bar = pxg::makerect(200, y, 200 + 100 * (k + 1), y + 20, 0, nullptr);
            SetFillColor(bar, RGB(0, 0, 255));
            picture->Add(bar);
        }
        picture->Add(pxg::makeline(200, 400, 400, 400, 0));
        if (leftmost < 0) picture->Add(pxg::makerect(leftmost, 450, leftmost + 10, 460, 0, nullptr));
        if (!endingAt130.empty()) AddAlignedLabel(130, 480, 17, endingAt130, 2);
        AlignPictureLeft();
        SizeToPicture(extraHeight);
    }

    strvect* GetTextLines() override {
        auto* lines = new strvect;
        for (int i = 0; i < analysisShown->numalts(); ++i)
            lines->add(analysisShown->a(i)->name());
        AddPrefSetCaption(0, 0, lines);
        return lines;
    }

    int builds = 0;
    int leftmost = 0;    // a negative value adds a rectangle that far left
    std::u16string endingAt130; // a text right-aligned at x = 130, when there is one
    int extraHeight = 0; // handed to SizeToPicture
    tradeset* shownSet = nullptr;
};

// A window whose picture the test draws itself.
class CanvasView : public CMavQZNView {
public:
    void BuildPicture() override {
        if (build) build(*this);
        SizeToPicture(0);
    }
    strvect* GetTextLines() override {
        if (lines.empty()) return nullptr;
        auto* list = new strvect;
        for (const std::u16string& line : lines)
            list->add(line.c_str());
        return list;
    }
    void OnInitialUpdate() override {
        CMavQZNView::OnInitialUpdate();
        textOutput = true;
    }

    std::function<void(CanvasView&)> build;
    std::vector<std::u16string> lines;
};

inline constexpr int kCanvasTemplate = 991;

} // namespace viewtest
