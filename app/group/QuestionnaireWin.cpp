#include "app/group/QuestionnaireWin.h"

#include <memory>
#include <vector>

#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/CQZNAssess.h"
#include "base/format.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/measure.h"
#include "model/core/namedarr.h"
#include "model/core/strvect.h"

namespace {

constexpr std::size_t kItemChars = 510;
constexpr int kScaleLeft = 20;
constexpr int kScaleRight = 680;
constexpr int kFirstRow = 110;
constexpr int kRowHeight = 30;
constexpr int kPoints = 17;

int tickX(int k) {
    return kScaleLeft + 702 * k / kPoints;
}

std::u16string cutQuestionnaireText(std::u16string s) {
    if (s.size() > kItemChars) s.resize(kItemChars);
    return s;
}

} // namespace

QuestionnaireWin::QuestionnaireWin() {
    viewId = kQuestionnaireTemplate;
    printFitsPage = true; // a sheet to hand out
}

void QuestionnaireWin::TakeStart(ViewStart& start) {
    assessSource_ = WeakView(start.questionSources[0]);
    ahpSource_ = WeakView(start.questionSources[1]);
}

PairwiseQuestionnaireSource* QuestionnaireWin::pairwise() const {
    return dynamic_cast<PairwiseQuestionnaireSource*>(ahpSource_.Get());
}

CMavQZNView* QuestionnaireWin::rankOrder() const {
    CView* v = assessSource_.Get();
    return dynamic_cast<RankOrderQuestionnaireSource*>(v) ? dynamic_cast<CMavQZNView*>(v)
                                                          : nullptr;
}

// The sheet is a window of its own beside its source, and says so in its title.
void QuestionnaireWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    if (auto* source = dynamic_cast<CMavQZNView*>(assessSource_.Get())) {
        copyDrawing(*source);
        title = u"Questionnaire: " + source->title;
        textOutput = rankOrder() != nullptr;
    }
    if (auto* ahp = dynamic_cast<CMavQZNView*>(ahpSource_.Get())) {
        BuildPicture();
        title = u"Questionnaire: " + ahp->title;
    }
    AlignPictureLeft();
    SizeToPicture();
}

void QuestionnaireWin::copyDrawing(CMavQZNView& source) {
    picture->FreeAll();
    picture->CopyFrom(source.picture.get());
    // The question picture holds what the sheet asks on paper (the swing windows' scales, the
    // rank order's table); the overlay's bars go over it.
    if (source.auxiliary && source.auxiliary->Count() > 0) picture->Add(source.auxiliary->Copy());
    if (source.overlay && source.overlay->Count() > 0) picture->Add(source.overlay->Copy());
    if (auto* assess = dynamic_cast<CQZNAssess*>(&source)) copyBoxes(*assess);
    snapshot_.reset(picture->Copy());
}

// What the window's boxes hold is part of the question (the values to weigh, the budgets):
// each shown box is drawn, with its text, where the window shows it. Buttons are commands and
// have no place on paper.
void QuestionnaireWin::copyBoxes(CQZNAssess& source) {
    constexpr int kTextHeight = 16, kInset = 4;
    for (std::size_t i = 0; i < source.edits.size(); ++i) {
        if (!(source.edits[i]->GetStyle() & WS_VISIBLE)) continue;
        const int x = source.editPositions[i].x + source.horizontalShift;
        const int y = source.editPositions[i].y;
        const int w = source.editSizes[i].x, h = source.editSizes[i].y;
        picture->Add(pxg::makerect(x, y, x + w, y + h, 0, nullptr));
        AddTextLabel(x + kInset, y + (h - kTextHeight) / 2, kTextHeight,
                     source.edits[i]->GetWindowText());
    }
}

void QuestionnaireWin::BuildPicture() {
    PairwiseQuestionnaireSource* source = pairwise();
    picture->FreeAll();
    // The sheet keeps its last drawing once its source has closed.
    if (!source) {
        if (snapshot_) picture->CopyFrom(snapshot_.get());
        return;
    }
    comparesLabels = source->ComparesLabels();
    namedclass* assessed = source->AssessedObject();
    auto* m = dynamic_cast<measure*>(assessed);
    std::vector<std::u16string> items;
    if (comparesLabels) {
        const int n = m && m->labels ? m->numlabels() : 0;
        for (int i = 0; i < n; ++i)
            items.push_back(cutQuestionnaireText(m->labels->str(i)));
    } else if (namedarr* list = source->ComparedElements()) {
        for (int i = 0; i < list->GetItemsInContainer(); ++i)
            items.push_back(cutQuestionnaireText(list->nc(i)->name()));
    }
    AddAlignedLabel(375, 10, 25,
                    base::format(u"Compare the following based on the %s",
                                 assessed ? assessed->longname() : u""),
                    6);
    const std::u16string importance = theAnalysis->word(vocab::importance);
    AddAlignedLabel(kScaleLeft, 55, 25, u"1", 6);
    AddAlignedLabel(kScaleRight, 55, 25, u"2", 6);
    picture->Add(pxg::makeline(kScaleLeft, 80, kScaleRight, 80, 0));
    AddAlignedLabel(325, 55, 15, base::format(u"1 more %s", importance), 2);
    AddAlignedLabel(375, 55, 15, base::format(u"2 more %s", importance), 0);
    for (int k = 0; k < kPoints; ++k)
        AddAlignedLabel(tickX(k), 85, 10, base::format(u"%d", k < 9 ? 9 - k : k - 7), 6);
    int y = kFirstRow;
    const int n = static_cast<int>(items.size());
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            AddAlignedLabel(5, y, 15, items[static_cast<std::size_t>(i)], 2);
            picture->Add(pxg::makeline(kScaleLeft, y + 10, kScaleRight, y + 10, 0));
            for (int k = 0; k < kPoints; ++k) {
                const bool centre = k == 8;
                picture->Add(pxg::makeline(tickX(k), centre ? y : y + 3, tickX(k),
                                           centre ? y + 20 : y + 17, 0));
            }
            AddTextLabel(695, y, 15, items[static_cast<std::size_t>(j)]);
            y += kRowHeight;
        }
    }
    snapshot_.reset(picture->Copy());
}

strvect* QuestionnaireWin::GetTextLines() {
    CMavQZNView* source = rankOrder();
    // Once the rank-order view has closed there is nothing to save as text.
    textOutput = source != nullptr;
    return source ? source->GetTextLines() : new strvect;
}
