// The category multipliers window: rows in the chosen order, Done and Cancel.
#include "app/assess/AssCatMult.h"

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/ShownObjects.h"
#include "app/views/WtEdit.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "model/core/category.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/nvect.h"
#include "model/core/qzint.h"
#include "model/core/setsort.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"

AssCatMult::AssCatMult() {
    viewId = IDR_CATEGORY_MULTIPLIERS;
}

AssCatMult::~AssCatMult() = default;

void AssCatMult::TakeStart(ViewStart& start) {
    // A subject of another type leaves meas null; BuildPicture then draws nothing and OnDone
    // stores nothing.
    meas = dynamic_cast<measure*>(start.subject);
    frameWindow = start.frame;
}

const CommandMap& AssCatMult::GetCommandMap() const {
    using M = CommandMap;
    using V = AssCatMult;
    static const M map(CQZNAssess::GetCommandMap(),
                       {
                           M::On(kDone, &V::OnDone),
                           M::On(kCancel, &V::OnCancel),
                           M::OnUpdate(kDone, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(kCancel, &V::OnUpdateAlwaysOn),
                       });
    return map;
}

void AssCatMult::ListShownObjects(ShownObjects& shown) {
    CQZNAssess::ListShownObjects(shown);
    shown.Add(meas);
}

void AssCatMult::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    // Measure lists' saved sort setting; the rows are categories of one measure.
    sortKind = SORT_KIND_MEASURES;
    rowKind = sortlist::categories;
    sortKey1 = theAnalysis->msortkey;
    sortDir1 = theAnalysis->msortorder;
    // Bounds this wide amount to no limit on a multiplier. They are set before BuildPicture
    // creates the edits.
    weightLower = -1e99;
    weightUpper = 1e99;
    weightEditFlag = false;
    BuildPicture();
    title = base::format(u"Category multipliers for %s", meas ? meas->name() : u"");
    SizeToPicture();
}

int AssCatMult::Rows() const {
    // Until BuildPicture has made the order there are no rows, so loops over Rows() do nothing.
    return order ? order->GetItemsInContainer() : 0;
}

int AssCatMult::CategoryOfRow(int row) const {
    return order ? order->i(row) : -1;
}

void AssCatMult::BuildPicture() {
    // Old controls must go before new ones are added: OnDone pairs edits with rows by index, and
    // leftover edits would shift that pairing.
    if (rebuild) {
        rebuild = false;
        DeleteButtons();
        DeleteEdits();
    }
    tradeset* set = theAnalysis->curtrades();
    if (!meas || !set) return;
    AddAlignedLabel(400, 25, 30,
                    base::format(u"Please directly enter the category multipliers for %s",
                                 meas->name()),
                    6);
    AddAlignedLabel(400, 60, 25,
                    base::format(u"for %s %s", theAnalysis->word(vocab::prefset), set->name()), 6);
    AddTextButton(0, 300, 125, 70, 40, kDone, u"Done", 0, true);
    AddTextButton(0, 425, 125, 70, 40, kCancel, u"Cancel", 0, true);
    // This order both lays out the rows and tells OnDone which category a box belongs to. Changing
    // it without rebuilding the edits would store values under the wrong categories.
    order.reset(setsort(theAnalysis, meas, sortlist::categories, sortKey1, sortDir1));
    labelarr names;
    for (int row = 0; row < Rows(); ++row) {
        category* c = meas->categories.c(CategoryOfRow(row));
        names.Add(AddTextLabel(150, 250 + 40 * row, 20,
                               base::format(u"%s (%s)", c->longname(), c->getunits()), c));
    }
    // The names are created first because the multiplier column is placed 30 beyond the extent
    // measured from them.
    multiplierX = names.CalcCorners(space.get(), port.get()) + 30;
    AddTextLabel(multiplierX, 200, 20, u"Multiplier");
    for (int row = 0; row < Rows(); ++row) {
        // A category without a stored number shows 1, a multiplier that changes nothing. Row 2 has
        // its name at 250 + 80 = 330 and its box 5 higher, at 325.
        number* x = set->catvals.n(meas->index, CategoryOfRow(row));
        AddWeightEdit(multiplierX, 250 + 40 * row - 5, 70, 30, row, x ? x->cv() : 1.0);
    }
    ShiftControls();
    if (!edits.empty()) edits.front()->SetFocus();
}

void AssCatMult::OnDone() {
    tradeset* set = theAnalysis->curtrades();
    if (!meas || !set) return;
    // Both limits are needed, since the boxes and the order are separate lists and indexing past
    // the shorter would fail.
    for (int row = 0; row < Rows() && row < static_cast<int>(edits.size()); ++row) {
        auto* box = dynamic_cast<WtEdit*>(edits[static_cast<std::size_t>(row)].get());
        // A control that is not a WtEdit is passed over and its category keeps its multiplier.
        if (!box) continue;
        // The row's own category, whatever order the rows are shown in.
        if (number* x = set->catvals.n(meas->index, CategoryOfRow(row))) x->set(box->GetValue());
    }
    // Called once the loop has stored the multipliers, so it works from the new values.
    meas->calccats();
    theAnalysis->wtsstale = true;
    // The window goes: the other windows refresh as they would after it.
    theAnalysis->assessing = false;
    // Set before AnalysisChanged, so that the changed measure is known while the notification is
    // handled.
    theMainFrame->changedMeasure = meas;
    theMainFrame->AnalysisChanged(17, this);
    // Posting lets this handler finish before the window closes.
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
}

void AssCatMult::OnCancel() {
    // The typed values exist just in the boxes until OnDone, so closing is enough to drop them.
    SetFocus();
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
}
