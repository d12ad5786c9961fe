/*
 * Shows a table of alternatives against preference sets or, in member mode, against members of the
 * current set's group, with the mean and standard deviation of each row at the right. A choice
 * arrives from the options dialog through TakeStart or OnUpdateMatrix and is kept by TakeEntries.
 * FillGrid then orders the rows, has ComputeValues work out the utilities and ShowValues write
 * them. Working out the values for sets changes the analysis's current set, so FillGrid notes it
 * at the start and puts it back at the end.
 */
#include "app/views/PrefSetMatrix.h"

#include <memory>
#include <optional>

#include "app/resources/ResourceIds.h"
#include "app/shell/PrefSetMatrixDlg.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/RespondentSweep.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/member.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"

PrefSetMatrix::PrefSetMatrix() {
    viewId = kTemplateId;
    optionsDialogId = kOptionsDialogId;
}

void PrefSetMatrix::TakeStart(ViewStart& start) {
    auto* options = dynamic_cast<PrefSetMatrixDlg*>(start.options);
    if (!firstCreation || !options) return;
    memberShown = options->memberShown;
    // Has to be set before TakeEntries, which reads it to decide whether the entries are indices
    // of sets or of group members.
    memberMode = options->memberMode;
    TakeEntries(options->entries);
    firstCreation = false;
}

void PrefSetMatrix::TakeEntries(const std::vector<int>& chosen) {
    entries = chosen;
    // In set mode the choice is also held as pointers, because an index may stand for another set
    // once sets are added or removed. In member mode this list stays empty.
    sets.clear();
    if (memberMode || !analysisShown) return;
    for (int entry : chosen)
        if (tradeset* t = analysisShown->tset(entry)) sets.push_back(t);
}

void PrefSetMatrix::ListShownObjects(ShownObjects& shown) {
    MavCUGSpread::ListShownObjects(shown);
    shown.Add(memberShown);
    shown.Add(sets);
}

void PrefSetMatrix::OnObjectDeleted(namedclass* object) {
    // Deleted sets are expected to be null in the list by now. The base class hears of the
    // deletion only when memberShown is gone or, in set mode, no set is left; otherwise the table
    // goes on with the remaining sets.
    std::erase(sets, nullptr);
    if (!memberShown || (!memberMode && sets.empty())) MavCUGSpread::OnObjectDeleted(object);
}

void PrefSetMatrix::OnInitialUpdate() {
    if (!memberShown && analysisShown) memberShown = analysisShown->g(0);
    sortKind = SORT_KIND_ONE_KEY;
    sortKey1 = memberMode ? IDC_SORT_NAME : IDC_SORT_VALUE;
    sortDir1 = memberMode ? IDC_SORT_ASCENDING : IDC_SORT_DESCENDING;
    sortKey2 = IDC_SORT_ROWS_VALUE;
    sortDir2 = IDC_SORT_ROWS_DESCENDING;
    rowKind = cid::alter;
    columnKind = cid::tradeset;
    sortStore = false;
    rowHeight = 25.0f;
    // Needs memberShown, so it follows the default chosen above.
    title = MakeTitle();
    MavCUGSpread::OnInitialUpdate();
}

std::u16string PrefSetMatrix::MakeTitle() {
    return base::format(u"%s Results Matrix", memberShown ? memberShown->longname() : u"");
}

std::u16string PrefSetMatrix::ShownSetName() {
    tradeset* set = memberMode && !IsClosingForLoss() ? ViewPrefSet() : nullptr;
    return set ? std::u16string(set->name()) : std::u16string();
}

std::u16string PrefSetMatrix::DeviationText(double deviation, analysis* a) {
    // A spread is a width on the scale, not a point of it: the scale's low end is not added.
    const double width = a->uscalehigh - a->uscalelow;
    return base::format(u"% -.*f", a->udecimals, epschk(width * deviation));
}

void PrefSetMatrix::ComputeValues(analysis* a) {
    // The outer index is the alternative's index in the analysis, not its row in the grid; the
    // inner lists grow by one value per entry worked out.
    values.assign(a->numalts(), {});
    // A member's results are worked out in the group's own numbers: the sweep puts the group
    // back as it was however the computation ends.
    std::optional<RespondentSweep> sweep;
    if (memberMode && a->curtrades()) sweep.emplace(*a, *a->curtrades());
    for (int entry : entries) {
        if (memberMode) {
            // Member mode needs a current set to sweep; without one the value lists stay empty.
            if (!sweep) break;
            sweep->Show(entry);
        } else {
            if (!a->tset(entry)) continue;
            // The utilities below are worked out under the current set. The last set stays current
            // on return, and FillGrid puts the earlier one back.
            a->setcurtrades(entry, true);
        }
        for (int i = 0; i < a->numalts(); ++i)
            values[i].push_back(memberShown ? memberShown->u(a->a(i), nullptr, nullptr) : 0.0);
    }
}

void PrefSetMatrix::ShowValues(analysis* a, const std::vector<int>& order) {
    auto* named = dynamic_cast<namedgroup*>(a->curtrades());
    int col = 0;
    for (int entry : entries) {
        std::u16string heading;
        if (memberMode && named) {
            heading = named->respnames.str(entry) ? named->respnames.str(entry) : u"";
            SetColumnKey(col, entry, kKeyGroupMember);
        } else if (tradeset* t = a->tset(entry)) {
            heading = t->name();
        }
        grid.SetCellText(col++, -1, heading);
    }
    // By now col equals the number of entries: three entries fill columns 0 to 2, the mean goes to
    // 3 and the deviation to 4.
    grid.SetCellText(col, -1, u"Mean");
    grid.SetCellText(col + 1, -1, u"Std. Dev.");
    for (int r = 0; r < static_cast<int>(order.size()); ++r) {
        // Turns the grid row into the alternative's index, which is what values and the analysis
        // are addressed by.
        const int i = order[r];
        alter* x = a->a(i);
        if (!x || i >= static_cast<int>(values.size())) continue;
        grid.SetCellText(-1, r, x->name());
        // Gathers the unrounded utilities, so the mean and the deviation do not depend on the
        // decimals shown.
        qzvect row;
        for (std::size_t k = 0; k < values[i].size(); ++k) {
            row.add(values[i][k]);
            grid.SetCellText(static_cast<int>(k), r, UtilityText(values[i][k], a));
        }
        grid.SetCellText(col, r, UtilityText(row.mean(), a));
        grid.SetCellText(col + 1, r, DeviationText(row.stddev(), a));
    }
}

void PrefSetMatrix::FillGrid() {
    analysis* a = analysisShown;
    if (!a) return;
    SetDefaultCellStyle();
    if (!memberMode) {
        // Looks up where each set stands now, since indices from the dialog or the last fill may
        // be out of date; a set no longer found in the analysis is left out.
        entries.clear();
        for (tradeset* t : sets)
            if (const int at = a->tsets.Find(t); at >= 0) entries.push_back(at);
    }
    // The close is posted, not sent, so this fill has returned before the window handles it.
    // Nothing in the analysis has been changed at this point.
    if (entries.empty()) {
        // Nothing chosen: the window closes itself.
        if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE);
        return;
    }
    const int startSet = a->cursetidx;
    // The first set orders the rows by its values.
    if (!memberMode && a->tset(entries.front())) a->setcurtrades(entries.front(), true);
    std::vector<int> order;
    // Must come before ComputeValues, which would leave the last set current instead of the first.
    // The result is owned here; if it is null, order stays empty and no rows are written.
    std::unique_ptr<qzint> sorted(setsort(a, a->g(0), sortlist::alternatives, sortKey1, sortDir1));
    for (int r = 0; sorted && r < sorted->GetItemsInContainer(); ++r)
        order.push_back(sorted->i(r));
    ComputeValues(a);
    grid.ClearCells();
    // The two extra columns hold the mean and the deviation.
    dataCols = static_cast<int>(entries.size()) + 2;
    dataRows = a->numalts();
    grid.SetNumberCols(dataCols);
    grid.SetNumberRows(dataRows);
    if (!refill) SetGridFont(u"Arial", 12);
    ShowValues(a, order);
    SetCellSizes();
    // Comes after ShowValues, which is the last step here that reads the current set.
    if (a->cursetidx != startSet) a->setcurtrades(startSet, true);
    refill = false;
}

// ---- commands ----

const CommandMap& PrefSetMatrix::GetCommandMap() const {
    using M = CommandMap;
    using V = PrefSetMatrix;
    // Built once and shared by all windows of this class; it extends the base class's map with
    // this table's own commands.
    static const M map(MavCUGSpread::GetCommandMap(),
                       {
                           M::On(ID_UPDATE_WINDOW, &V::OnUpdateMatrix),
                           M::On(ID_SAVE_AS_TEXT, &V::OnNoText),
                           M::OnUpdate(ID_SAVE_AS_TEXT, &V::OnUpdateNoText),
                       });
    return map;
}

// This table is saved as a spreadsheet only; its Save as Text is greyed rather than silent.
void PrefSetMatrix::OnUpdateNoText(CCmdUI* ui) {
    ui->Enable(false);
}

void PrefSetMatrix::OnUpdateMatrix() {
    // The dialog works on copies, so cancelling leaves the table as it was. After OK the mode is
    // taken over before the entries, whose meaning depends on it, and Rebuild comes last, when the
    // title and the choice agree.
    PrefSetMatrixDlg dialog(memberMode, this);
    dialog.memberShown = memberShown;
    dialog.entries = entries;
    if (dialog.DoModal() != IDOK) return;
    memberShown = dialog.memberShown;
    memberMode = dialog.memberMode;
    TakeEntries(dialog.entries);
    title = MakeTitle();
    Rebuild();
}
