// The weights pane of dynamic sensitivity: its working set, the weight rule and its picture.
// The mouse and the weight box are in DynamicSensDrag.cpp.
#include "app/results/DynamicSens.h"

#include <algorithm>
#include <cmath>

#include "app/resources/ResourceIds.h"
#include "app/results/SensitivityShared.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/core/setsort.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/Cursors.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
using pxg::TLabel, pxg::TRectangle, pxg::makerect;

namespace {

// Drawing units for a weight of 1. AddRow and DraggedWeight share it, so a bar's end and the
// weight read from a drag agree.
constexpr int kBarLength = 400;

// Decides which MUFs local mode turns into direct ones, and again which ones BuildLocalPicture
// shows, so a converted MUF has to pass this test too.
bool PlainAdditive(muf* m) {
    return m && m->k == 0 && m->iact && m->iact->isA() == cid::interact;
}

// The member's share of the goal by the assessments of the set: the product of its weights
// within each MUF on the way up to the goal, each among the members of that MUF under the goal.
double AssessedShare(tradeset* set, goal* g, member* m) {
    // If m has 0.5 of the weight in the MUF of a subgoal and that subgoal has 0.6 in the MUF of g,
    // the first round leaves 0.5 and the second 0.5 * 0.6 = 0.3.
    double share = 1;
    member* node = m;
    while (node && node != g) {
        muf* f = node->mufin(set);
        if (!f) return 0;
        double sum = 0;
        for (int i = 0; i < f->members.GetItemsInContainer(); ++i) {
            member* q = f->members.mem(i);
            // In this code x->isunder(y) asks whether y lies under x. Members outside g are left
            // out of the sum: with 0.2 and 0.3 under g and 0.5 elsewhere, the first has a share of
            // 0.4. Negative weights count as zero.
            if (q == g || g->isunder(q, false, nullptr)) sum += std::max(0.0, f->weights.d(i));
        }
        const double own = std::max(0.0, f->weightof(node));
        if (sum <= 0) return 0;
        share *= own / sum;
        // The climb ends at the MUF of g, or at one whose goal is not under g; going higher would
        // multiply in weights from above g.
        if (f->mgoal == g || !g->isunder(f->mgoal, false, nullptr)) break;
        node = f->mgoal;
    }
    return share;
}

} // namespace

DynamicSensTop::DynamicSensTop() {
    viewId = IDR_DYNAMIC_SENSITIVITY_WEIGHTS;
    textOutput = false;
    sortKind = SORT_KIND_ONE_KEY;
    rowKind = columnKind = cid::member;
    sortKey1 = IDC_SORT_NAME;
    sortDir1 = IDC_SORT_ASCENDING;
    alwaysResort = true;
    weightLower = 0;
    weightUpper = 100;
    weightEditFlag = false;
    // An empty outline, so that DraggedWeight has a rectangle to measure before the first drag
    // replaces it.
    dragOutline = std::make_unique<TRectangle>();
    if (analysisShown && analysisShown->group)
        if (tradeset* set = analysisShown->curtrades()) set->savgrplevs();
    MakeWorkingSet();
}

DynamicSensTop::~DynamicSensTop() {
    bars.Flush();
    DeleteEdits();
    working.reset();
    // The members' overall weights are the current set's again.
    if (analysisShown) RestoreWeights(*analysisShown, analysisShown->curtrades());
}

bool DynamicSensTop::PreCreateWindow(CREATESTRUCT& cs) {
    sortKind = SORT_KIND_ONE_KEY;
    sortKey1 = IDC_SORT_NAME;
    sortDir1 = IDC_SORT_ASCENDING;
    rowKind = columnKind = cid::member;
    return CQZNAssess::PreCreateWindow(cs);
}

void DynamicSensTop::MakeWorkingSet() {
    analysis* a = analysisShown;
    tradeset* current = a ? a->curtrades() : nullptr;
    // The old copy goes first. Without a current set working therefore stays null, which the
    // methods that use it test for.
    working.reset();
    if (!current) return;
    // Runs before the set is copied and before global mode reads the members' overall weights.
    current->calcws();
    working.reset(current->dupts());
    tradeset& w = *working;
    if (localMode) {
        w.alloctrades();
        for (int i = 0; i < w.mufs.GetItemsInContainer(); ++i) {
            muf* m = w.mufs.mu(i);
            if (!PlainAdditive(m)) continue;
            // The direct MUF takes over the data and the index of the one it replaces, so the loop
            // and the other MUFs keep their places.
            directmuf* direct = makedirectmuf(m->mgoal, &w);
            direct->copydata(m);
            direct->status = 2;
            w.mufs.set(direct, i);
        }
        w.collecttrades(false);
    } else {
        // Only flag 0 stays on, to match the single MUF on the overall goal added below.
        for (int g = 0; g < w.mufflags.GetItemsInContainer(); ++g)
            w.mufflags.set(g == 0 ? 1 : 0, g);
        // Emptied first so that the new MUF gets index 0, where WorkingWeight and SetWeight look
        // for it.
        w.mufs.Flush();
        directmuf* direct = makedirectmuf(a->g(0), &w);
        w.mufs.Add(direct);
        w.setname(u"Sensitivity");
        for (int i = 0; i < direct->members.GetItemsInContainer(); ++i)
            direct->weights.set(direct->members.mem(i)->overallweight, i);
        direct->status = 2;
    }
    RestoreWeights(*a, &w);
    // FollowAnalysis compares these counts with the analysis to see whether the copy is out of
    // date.
    madeAlternatives_ = a->numalts();
    madeMembers_ = a->nummembers();
    workingStale_ = false;
}

void DynamicSensTop::ObjectsRemoved(const std::vector<const void*>& objects) {
    CQZNAssess::ObjectsRemoved(objects);
    // The copy may name any member or alternative: it is made anew before the next build.
    workingStale_ = true;
}

void DynamicSensTop::FollowAnalysis() {
    analysis* a = analysisShown;
    if (!a ||
        (!workingStale_ && a->numalts() == madeAlternatives_ && a->nummembers() == madeMembers_))
        return;
    // The copy still names what was deleted: a fresh one from the current set.
    MakeWorkingSet();
    // The kept row orders hold indices into the former goals and measures, so the next build has
    // to sort again.
    resortCount = 1;
}

double DynamicSensTop::WorkingWeight(member* m) {
    if (!working || !m) return -1;
    // A member held directly by a MUF has its weight there. In global mode those are the measures,
    // and a goal falls through to the sum: measures of 0.2 and 0.15 under it give 0.35.
    if (muf* f = m->mufin(working.get())) return f->weightof(m);
    if (localMode) return -1;
    muf* overall = working->mufs.mu(0);
    if (!overall) return -1;
    double sum = 0;
    for (int i = 0; i < overall->members.GetItemsInContainer(); ++i)
        if (m->isunder(overall->members.mem(i), false, nullptr)) sum += overall->weights.d(i);
    return sum;
}

void DynamicSensTop::SetWeight(member* m, double x) {
    if (!working || !m) return;
    if (muf* f = m->mufin(working.get())) {
        const int n = f->members.GetItemsInContainer();
        const int own = f->position(m);
        double others = 0;
        for (int i = 0; i < n; ++i)
            if (i != own) others += f->weights.d(i);
        for (int i = 0; i < n; ++i) {
            if (i == own) continue;
            const double w = f->weights.d(i);
            // With weights 0.5, 0.3 and 0.2 and the first set to 0.6, the others become 0.3 * 0.4
            // / 0.5 = 0.24 and 0.16, and the sum stays 1. When the others are all zero there is no
            // proportion to keep, so the remainder is split evenly: three members and x = 0.4 give
            // 0.3 to both. A lone member skips this line, so n - 1 is not zero here.
            f->weights.set(x == 1 ? 0.0 : others != 0 ? w * (1 - x) / others : (1 - x) / (n - 1), i);
        }
        f->weights.set(x, own);
    } else if (!localMode && m->isGoal()) {
        muf* overall = working->mufs.mu(0);
        if (!overall) return;
        auto* g = static_cast<goal*>(m);
        const double c = WorkingWeight(g);
        // The factor for the measures outside the goal. With c = 1 there is no weight outside to
        // scale, and the test avoids dividing by zero.
        const double a = c == 1 ? 0.0 : (1 - x) / (1 - c);
        // A goal without weight has no shares to scale: x is spread over the measures under it
        // by the current set's assessments, equally when those give none.
        std::vector<double> spread;
        double total = 0;
        const int n = overall->members.GetItemsInContainer();
        for (int i = 0; i < n; ++i) {
            member* q = overall->members.mem(i);
            const bool under = g->isunder(q, false, nullptr);
            // Worked out only for a goal at zero. It reads the current set because the working set
            // has one flat MUF and no longer holds the assessments between the goal and its
            // measures.
            spread.push_back(under && c == 0 ? AssessedShare(analysisShown->curtrades(), g, q) : 0);
            total += spread.back();
        }
        // Divides x when the assessments give no shares. It cannot be zero there, since that case
        // is reached for a measure under the goal.
        int underCount = 0;
        for (int i = 0; i < n; ++i)
            underCount += g->isunder(overall->members.mem(i), false, nullptr) ? 1 : 0;
        // A goal at c = 0.4 from measures of 0.3 and 0.1, set to x = 0.6, gives them 0.45 and
        // 0.15, while the 0.6 outside is scaled by 0.4 / 0.6 to 0.4. A goal at zero set to 0.3
        // with spreads of 0.6 and 0.2 gives 0.225 and 0.075.
        for (int i = 0; i < n; ++i) {
            const double w = overall->weights.d(i);
            if (!g->isunder(overall->members.mem(i), false, nullptr))
                overall->weights.set(w * a, i);
            else if (c != 0)
                overall->weights.set(w * x / c, i);
            else
                overall->weights.set(total > 0 ? x * spread[i] / total : x / underCount, i);
        }
    } else {
        // No MUF of the working set holds the member and it is not a goal in global mode, so no
        // weight changes and the overall weights need no update.
        return;
    }
    // The overall weights must follow the change, as the labels and the ranking read them.
    RestoreWeights(*analysisShown, working.get());
}

double DynamicSensTop::DraggedWeight() const {
    const int length = dragOutline->Right() - dragOutline->Left();
    // Multiplying before the integer division keeps the percentage: a length of 137 gives 13700 /
    // 400 = 34, so 0.34. Lengths beyond 400 give 1.
    const int percent = std::clamp(100 * length / kBarLength, 0, 100);
    return percent / 100.0;
}

DynamicSensBottom* DynamicSensTop::RankingPane() const {
    if (pairedRanking) return pairedRanking;
    return splitter ? dynamic_cast<DynamicSensBottom*>(splitter->UpperPane()) : nullptr;
}

void DynamicSensTop::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    // Set after the base class's update and before the first build, which sorts by these keys.
    sortKey1 = IDC_SORT_VALUE;
    sortDir1 = IDC_SORT_DESCENDING;
    hoveredRow = -1;
    DeleteEdits();
    {
        CWaitCursor wait;
        BuildPicture();
    }
    // Both panes carry the window's caption: the frame shows the active pane's title.
    title = u"Dynamic Sensitivity";
    SizeToPicture(0);
}

void DynamicSensTop::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    // Done before the base class handles the update, so that a rebuild there does not use a copy
    // naming deleted members.
    if (hint != 0) FollowAnalysis();
    CQZNAssess::OnUpdate(sender, hint, hintObject);
}

void DynamicSensTop::AddRow(member* m, int x, int y, double length, double shown) {
    const bool isGoal = m->isGoal();
    TLabel* label = AddTextLabel(x, y, 20, WeightText(shown, true, analysisShown));
    SetLineColorByName(label, isGoal ? u"Goal Text" : u"Measure Text");
    // The corner is needed for the mouse code to tell whether a point lies on the label.
    label->CalcCorner(space.get(), port.get());
    // The bar starts 100 to the right of the label's left edge, so a weight of 0.25 runs from x +
    // 100 to x + 200.
    const int right = x + 100 + static_cast<int>(std::trunc(kBarLength * length));
    TRectangle* bar = makerect(x + 100, y + 2, right, y + 20, 0, nullptr);
    SetFillColorByName(bar, isGoal ? u"Goal Bars" : u"Measure Bars");
    picture->Add(bar);
    auto* record = new WtBar;
    record->bar = bar;
    record->label = label;
    record->mem = m;
    record->SetZone(5, 5, 0);
    // Records are added in row order, so a row's position here is the index kept in hoveredRow and
    // editedRow.
    bars.Add(record);
}

void DynamicSensTop::BuildPicture() {
    if (rebuild) {
        resortCount = 1;
        rebuild = false;
    }
    if (localMode) return BuildLocalPicture();
    if (!analysisShown || !working) return;
    analysis& a = *analysisShown;
    CQZNAssess::FreePictures();
    // The records point at shapes of the picture just freed, so they must go with it.
    bars.Flush();
    // The order is kept from build to build unless a sort is asked for, so rows stay in place
    // while weights are being changed.
    if (resortCount > 0 || !goalOrder_ || !measureOrder_) {
        // The values are listed by goal and measure index, in step with what setsort sorts. The
        // overall goal is given 1 and is dropped from the rows below.
        qzvect goalValues, measureValues;
        for (int g = 0; g < a.numgoals(); ++g)
            goalValues.add(g == 0 ? 1.0 : WorkingWeight(a.g(g)));
        for (int m = 0; m < a.nummeas(); ++m)
            measureValues.add(WorkingWeight(a.m(m)));
        goalOrder_.reset(setsort(&a, nullptr, sortlist::goals, sortKey1, sortDir1, &goalValues));
        measureOrder_.reset(
            setsort(&a, nullptr, sortlist::measures, sortKey1, sortDir1, &measureValues));
        resortCount = std::max(0, resortCount - 1);
    }
    AddTextLabel(25, 5, 20, u"Drag bar end or click on weight to adjust");
    std::vector<member*> rows;
    for (int k = 0; k < goalOrder_->GetItemsInContainer(); ++k)
        if (goal* g = a.g(goalOrder_->i(k)); g && g != a.g(0)) rows.push_back(g);
    for (int k = 0; k < measureOrder_->GetItemsInContainer(); ++k)
        if (measure* m = a.m(measureOrder_->i(k))) rows.push_back(m);
    labelarr names;
    names.Add(AddTextLabel(25, 40, 20, u"Member"));
    int y = 40;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        y = 65 + 25 * static_cast<int>(r);
        TLabel* name = AddTextLabel(25, y, 20, rows[r]->name());
        SetLineColorByName(name, rows[r]->isGoal() ? u"Goal Text" : u"Measure Text");
        names.Add(name);
    }
    // The names are laid out first because the weight column starts 30 to the right of the widest
    // one.
    const int x = names.CalcCorners(space.get(), port.get()) + 30;
    AddTextLabel(x, 40, 20, a.word(vocab::weight));
    for (std::size_t r = 0; r < rows.size(); ++r)
        AddRow(rows[r], x, 65 + 25 * static_cast<int>(r), WorkingWeight(rows[r]),
               rows[r]->overallweight);
    // A blank label one row further down extends the drawing below the last bar.
    AddTextLabel(x, y + 25, 20, u" ");
    ShiftControls();
}

void DynamicSensTop::BuildLocalPicture() {
    if (!analysisShown || !working) return;
    analysis& a = *analysisShown;
    CQZNAssess::FreePictures();
    bars.Flush();
    if (resortCount > 0 || !goalOrder_) {
        qzvect goalValues;
        for (int g = 0; g < a.numgoals(); ++g)
            goalValues.add(g == 0 ? 1.0 : WorkingWeight(a.g(g)));
        goalOrder_.reset(setsort(&a, nullptr, sortlist::goals, sortKey1, sortDir1, &goalValues));
        resortCount = std::max(0, resortCount - 1);
    }
    AddTextLabel(25, 5, 20, u"Drag bar end or click on weight to adjust");
    // With two members the first block has its title at 40, its column heads at 70 and its rows at
    // 95 and 120; the next block starts at 160.
    int y = 40, lastRow = 40;
    for (int k = 0; k < goalOrder_->GetItemsInContainer(); ++k) {
        goal* g = a.g(goalOrder_->i(k));
        if (!g || !working->hasmuf(g)) continue;
        muf* f = nullptr;
        for (int i = 0; i < working->mufs.GetItemsInContainer() && !f; ++i)
            if (working->mufs.mu(i)->mgoal == g) f = working->mufs.mu(i);
        if (!PlainAdditive(f)) continue;
        AddTextLabel(25, y, 20, base::format(u"Members of %s %s", g->name(), a.word(vocab::goal)));
        y += 30;
        labelarr names;
        names.Add(AddTextLabel(25, y, 20, u"Member"));
        qzvect weights;
        for (int i = 0; i < f->members.GetItemsInContainer(); ++i)
            weights.add(f->weights.d(i));
        // Unlike the goal order, this one is sorted at each build, so rows can move after a weight
        // changes. Its entries are positions in the MUF's member list, not member numbers of the
        // analysis.
        memberOrder_.reset(setsort(&a, g, sortlist::mufmembers, sortKey1, sortDir1, &weights));
        std::vector<member*> rows;
        for (int j = 0; j < memberOrder_->GetItemsInContainer(); ++j)
            if (member* m = f->members.mem(memberOrder_->i(j))) rows.push_back(m);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            TLabel* name = AddTextLabel(25, y + 25 * (static_cast<int>(r) + 1), 20, rows[r]->name());
            SetLineColorByName(name, rows[r]->isGoal() ? u"Goal Text" : u"Measure Text");
            names.Add(name);
        }
        const int x = names.CalcCorners(space.get(), port.get()) + 30;
        AddTextLabel(x, y, 20, a.word(vocab::weight));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            lastRow = y + 25 * (static_cast<int>(r) + 1);
            const double w = f->weightof(rows[r]);
            AddRow(rows[r], x, lastRow, w, w);
        }
        y = lastRow + 40;
    }
    AddTextLabel(25, lastRow + 25, 20, u" ");
    ShiftControls();
}

// ---- commands ----

const CommandMap& DynamicSensTop::GetCommandMap() const {
    using M = CommandMap;
    using V = DynamicSensTop;
    static const M map(CQZNAssess::GetCommandMap(),
                       {
                           M::On(ID_RESTORE_WEIGHTS, &V::OnRestoreWeights),
                           M::On(ID_SAVE_WEIGHTS, &V::OnSaveWeights),
                           M::On(ID_LOCAL_WEIGHTS, &V::OnLocalWeights),
                           M::OnUpdate(ID_LOCAL_WEIGHTS, &V::OnUpdateLocalWeights),
                       });
    return map;
}

void DynamicSensTop::RebuildBoth() {
    CQZNAssess::FreePictures();
    BuildPicture();
    Invalidate(true);
    if (DynamicSensBottom* ranking = RankingPane()) {
        // The ranking is built right here, so a request left over from the drag would only build
        // it a second time at the next paint.
        ranking->rebuildPending = false;
        ranking->FreePictures();
        ranking->BuildPicture();
        ranking->Invalidate(true);
    }
}

void DynamicSensTop::OnRestoreWeights() {
    if (!analysisShown) return;
    // Comes before MakeWorkingSet because SetWeight left the overall weights at the working set's
    // values, and global mode starts its copy from them.
    RestoreWeights(*analysisShown, analysisShown->curtrades());
    MakeWorkingSet();
    resortCount = 1;
    RebuildBoth();
}

void DynamicSensTop::OnSaveWeights() {
    if (!analysisShown || !working) return;
    // The analysis gets a copy of its own, so further dragging in this window does not alter the
    // saved set.
    tradeset* copy = working->dupts();
    analysisShown->addtset(copy);
    analysisShown->modified = true;
    if (theMainFrame) {
        theMainFrame->EditObjectProperties(copy, true);
        theMainFrame->AnalysisChanged(0, this);
    }
}

void DynamicSensTop::OnLocalWeights() {
    localMode = !localMode;
    Invalidate(true);
    // The copy is made anew for the other mode, so weight changes that were not saved are dropped.
    MakeWorkingSet();
    rebuild = true;
    RebuildBoth();
    // Sizing follows the rebuild because it depends on the new pictures.
    SizeToPicture(0);
    if (DynamicSensBottom* ranking = RankingPane()) ranking->SizeToPicture(0);
}

void DynamicSensTop::OnUpdateLocalWeights(CCmdUI* ui) {
    ui->Enable(true);
    ui->SetCheck(localMode ? 1 : 0);
}
