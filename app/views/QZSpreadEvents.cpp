// The data matrix's grid events (level entry, the current cell, clicks, heading menus) and its
// answers to the update hints.
#include "app/views/QZSpread.h"

#include <algorithm>
#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/UndoItem.h"
#include "app/shell/qznanalysis.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "base/parse.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CMenu.h"
#include "platform/core/CWinApp.h"

namespace {

bool Assessing(analysis* a) {
    auto* q = dynamic_cast<qznanalysis*>(a);
    return q && q->assessing;
}

// A sort by the shown name (which may hold the ID) or by the ID.
bool SortsByText(int key) {
    return key == IDC_SORT_NAME || key == IDC_SORT_ID || key == IDC_SORT_ROWS_NAME ||
           key == IDC_SORT_ROWS_ID;
}

void Announce(int hint, CView* sender) {
    if (theMainFrame) theMainFrame->AnalysisChanged(hint, sender);
}

// The old text's number, without a message: the old text may be a label.
double QuietNumber(std::u16string_view text) {
    double v = 0;
    return base::parseFiniteDouble(text, v) ? v : 0.0;
}

} // namespace

// ---- level entry ----

bool QZSpread::MayEditCell(int col, int row, int key) {
    oldText = std::u16string(grid.CellText(col, row).substr(0, 256));
    // Whether this cell holds a label, decided for the cell being edited: a cell the edit path
    // reaches without becoming current (pasted, cut, chosen from a list) is judged the same way.
    auto* m = dynamic_cast<measure*>(ObjectAt(col, true));
    level* l = LevelAt(col, row);
    labelsEdit = m && m->labelled && l && l->isA() == cid::labellevel;
    oldValue = QuietNumber(oldText);
    return true;
}

bool QZSpread::GridEditFinished(int col, int row, CWnd* editor, std::u16string_view text,
                                bool cancelled) {
    // Escape leaves the cell as it was.
    if (cancelled) return false;
    if (Assessing(analysisShown) || theLabelDialogOpen) return false;
    MarkEntered(col, row, true);
    if (labelsEdit) return FinishLabelEdit(col, row);
    if (text == oldText) {
        UpdateCellReadOnly(col, row);
        return true;
    }
    if (col < 0) return false;
    return FinishNumberEdit(col, row, text);
}

bool QZSpread::FinishLabelEdit(int col, int row) {
    const std::u16string text(grid.CellText(col, row).substr(0, 256));
    auto* m = dynamic_cast<measure*>(ObjectAt(col, true));
    auto* l = dynamic_cast<labellevel*>(LevelAt(col, row));
    if (text.empty() || !m || !l) {
        grid.SetCellText(col, row, oldText);
        return false;
    }
    if (text == oldText) {
        UpdateCellReadOnly(col, row);
        return true;
    }
    // A NUL (pasted) would cut the text short where the label is taken: no label holds one.
    if (text.find(u'\0') != std::u16string::npos || m->badlabel(text.c_str())) {
        ShowError(base::format(u"%s is not a label of %s", text, m->name()));
        grid.SetCellText(col, row, oldText);
        return true;
    }
    if (theMainFrame) theMainFrame->AppendUndoItem(std::make_unique<UndoItem>(l));
    l->setstrlev(text.c_str());
    ShowLevelWhole(col, row);
    UpdateCellReadOnly(col, row);
    analysisShown->modified = true;
    if (theMainFrame) theMainFrame->changedAlternative = static_cast<alter*>(ObjectAt(row, false));
    Announce(4, this);
    return true;
}

namespace {

// How many widths of its measure's range a level may lie outside it before the other
// alternatives, beside it, take less than a thousandth of any scale that shows it.
constexpr double kFarOutside = 1000;

// A level typed that far outside its measure's range is kept, and the user hears once why the
// windows that scale to it show every other alternative alike.
void TellIfFarOutside(analysis& a, measure& m, double level) {
    const double low = std::min(m.rangelow, m.rangehigh), high = std::max(m.rangelow, m.rangehigh);
    const double beyond = std::max(low - level, level - high);
    if (!(high > low) || !(beyond > kFarOutside * (high - low))) return;
    MessageBox(nullptr,
               base::format(u"%g lies far outside the range of %s (%g to %g). The level is kept, "
                            u"but beside it every other %s will look alike on %s in the graphs "
                            u"and rankings that scale to it.",
                            level, m.name(), m.rangelow, m.rangehigh, a.word(vocab::alternative),
                            m.name()),
               u"", MB_ICONINFORMATION | MB_OK);
}

} // namespace

bool QZSpread::FinishNumberEdit(int col, int row, std::u16string_view text) {
    analysis* a = analysisShown;
    // A text that is no number is told in a message box, whose modal loop may close this
    // window (an analysis opened meanwhile): nothing of it may be touched after that.
    HWND self = GetSafeHwnd();
    // A cell emptied in the matrix is a level of 0, as a spreadsheet reads it: the one place
    // where an empty entry means a number.
    const double v = text.empty() ? 0.0 : ParseNumberOrKeep(text, oldValue);
    if (FromHandle(self) != this) return false;
    namedclass* o = ObjectAt(col, true);
    measure* typedOn = nullptr;
    auto* x = static_cast<alter*>(ObjectAt(row, false));
    if (v == oldValue || !o) {
        grid.SetCellText(col, row, oldText);
    } else if (row >= 1 && x) {
        if (theMainFrame) theMainFrame->AppendUndoItem(std::make_unique<UndoItem>(x->getlevel(o)));
        x->setlev(o, v);
        if (auto* cat = dynamic_cast<category*>(o); cat && cat->catmeasure) {
            cat->catmeasure->calccats();
            RefreshObjectCells(cat->catmeasure);
        }
        if (std::optional<std::u16string> shown = LevelCellText(col, row)) {
            grid.SetCellText(col, row, *shown);
            ShowLevelWhole(col, row);
        }
        if (theMainFrame) theMainFrame->changedAlternative = x;
        Announce(4, this);
        a->modified = true;
        typedOn = dynamic_cast<measure*>(o);
    } else if (auto* cat = dynamic_cast<category*>(o); cat && row == 0 && cat->catmeasure) {
        measure* m = cat->catmeasure;
        if (tradeset* set = a->curtrades()) set->catvals.set(v, m->index, cat->index, -1);
        m->calccats();
        if (theMainFrame) theMainFrame->changedAlternative = a->a(0);
        Announce(4, this);
        RefreshObjectCells(m);
        a->modified = true;
    }
    UpdateCellReadOnly(col, row);
    // Last, when the cell and the model are settled: the message runs a modal loop.
    if (typedOn) TellIfFarOutside(*a, *typedOn, v);
    return true;
}

bool QZSpread::GridCellTypeNotify(int typeId, int col, int row, int message,
                                  std::u16string_view text) {
    // A label chosen from the list goes on through GridEditFinished like a typed one, which
    // records it for Edit Undo, marks it entered and announces it.
    return true;
}

// ---- the current cell and clicks ----

void QZSpread::SetExpandState(int col) {
    expandEnabled = expandCheck = false;
    namedclass* o = ObjectAt(col, true);
    if (col < 0 || !o) return;
    if (o->isA() == cid::measure) {
        auto* m = static_cast<measure*>(o);
        expandEnabled = m->numcats() > 0;
        expandCheck = m->index < static_cast<int>(expandedMeasures.size()) &&
                      expandedMeasures[m->index] == 1;
    } else if (o->isA() == cid::category) {
        expandEnabled = expandCheck = true;
    }
}

void QZSpread::SetHeadingBack(int col, int row, COLORREF back) {
    grid.SetCellColors(col, row, back, grid.EffectiveCell(col, row).TextColor());
    grid.RedrawCell(col, row);
}

void QZSpread::GridCellChanged(int oldCol, int newCol, int oldRow, int newRow) {
    if (theLabelDialogOpen) {
        theLabelDialogOpen = false;
        return;
    }
    measure* oldMeasure = dynamic_cast<measure*>(ObjectAt(oldCol, true));
    if (oldCol >= 0 && oldRow > 0 && oldMeasure && oldMeasure->labelled)
        UpdateCellReadOnlyQuietly(oldCol, oldRow);
    SetExpandState(newCol);
    analysis* a = analysisShown;
    if (newRow > 0 && newCol >= 0 && a) {
        if (!UpdateCellReadOnly(newCol, newRow)) {
            if (auto* m = dynamic_cast<measure*>(ObjectAt(newCol, true))) {
                a->setcurmeas(m->index);
                labelsEdit = m->labelled;
            }
        }
        if (auto* x = static_cast<alter*>(ObjectAt(newRow, false))) a->setcuralt(x->index);
    }
    if (newRow < 0 || newCol < 0) SetHeadingBack(newCol, newRow, kCurrentHeadingBack);
    if (oldRow < 0 || oldCol < 0) SetHeadingBack(oldCol, oldRow, kHeadingBack);
}

void QZSpread::GridLeftClick(int col, int row, bool down, const CRect&, CPoint, bool) {
    if (down || Assessing(analysisShown)) return;
    SetExpandState(col < -1 ? -1 : col);
}

void QZSpread::GridDoubleClick(int col, int row, const CRect&, CPoint, bool) {
    col = std::max(col, -1);
    row = std::max(row, -1);
    const bool editable = !Assessing(analysisShown);
    if (col < 0 && row < 0) {
        DialogRequest request;
        request.parent = this;
        RunDialog(kSummaryDlg, request);
    } else if (col < 0 && row >= 1) {
        if (auto* x = static_cast<alter*>(ObjectAt(row, false)); x && theMainFrame)
            theMainFrame->EditObjectProperties(x, editable);
        grid.RedrawAll();
    } else if (row < 0) {
        namedclass* o = ObjectAt(col, true);
        if (o && theMainFrame) theMainFrame->EditObjectProperties(o, editable);
        if (grid.GetSafeHwnd()) grid.GotoCell(col, -1);
        grid.RedrawAll();
    } else if (row >= 1) {
        PostMessage(WM_COMMAND, ID_PROBABILITY_COMMENTS);
    }
}

void QZSpread::GridRightClick(int col, int row, bool down, const CRect&, CPoint point, bool) {
    // The menu comes with the release, so the press cannot land on it.
    if (down) return;
    col = std::max(col, -1);
    row = std::max(row, -1);
    int menu = 0;
    if (col < 0 && row >= 1) {
        currentObject = ObjectAt(row, false);
        menu = IDR_ALTERNATIVE_MENU;
    } else if (row < 0 && col >= 0) {
        currentObject = ObjectAt(col, true);
        menu = currentObject && currentObject->isA() == cid::category ? IDR_CATEGORY_MENU
                                                                       : IDR_MEASURE_MENU;
    }
    if (!menu || !currentObject) return;
    // The menu's commands act on the current cell: the heading clicked becomes it.
    grid.GotoCell(col, row);
    grid.ClientToScreen(&point);
    ShowHeadingMenu(menu, point);
}

void QZSpread::ShowHeadingMenu(int menuId, CPoint point) {
    CMenu menu;
    if (!menu.LoadMenu(menuId)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    UpdateMenuCommandUI(this, popup);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

// ---- update hints ----

void QZSpread::ListShownObjects(ShownObjects& shown) {
    MavCUGSpread::ListShownObjects(shown);
    shown.Refer(currentObject);
    shown.Refer(columnObjects);
    shown.Refer(rowObjects);
    shown.Refer(groupAlternative_);
    shown.Refer(groupObject_);
}

void QZSpread::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    if (IsClosingForLoss()) return;
    CMainFrame* frame = theMainFrame;
    auto heading = [this](namedclass* o, bool inColumns) {
        const int index = FindObjectRow(o, inColumns);
        if (index < 0) return;
        grid.SetCellText(inColumns ? index : -1, inColumns ? -1 : index, o->name());
    };
    switch (hint) {
    case 0:
        return;
    case 1:
    case 5:
    case 18:
        MavCUGSpread::OnUpdate(sender, hint, hintObject);
        return;
    case 6:
        RefreshProbabilityCells();
        return;
    case 17:
        RefreshAllColumns();
        return;
    }
    if (!frame) return;
    const bool renamed = hint == 3 || hint == 15;
    // Rows and columns sorted by name or ID take their places anew when one is renamed.
    if (renamed && ((frame->changedAlternative && SortsByText(sortKey2)) ||
                    ((frame->changedMeasure || frame->changedCategory) && SortsByText(sortKey1)))) {
        MavCUGSpread::OnUpdate(sender, hint, hintObject);
        return;
    }
    if (frame->changedGoal && (hint == 2 || hint == 8 || hint == 12)) {
        MavCUGSpread::OnUpdate(sender, hint, hintObject);
        return;
    }
    if (frame->changedMeasure) {
        if (hint == 2 || hint == 16) {
            MavCUGSpread::OnUpdate(sender, hint, hintObject);
            return;
        }
        if (renamed) heading(frame->changedMeasure, true);
    }
    if (frame->changedCategory) {
        if (hint == 2) RefreshObjectCells(frame->changedCategory->catmeasure);
        if (renamed) heading(frame->changedCategory, true);
    }
    if (alter* x = frame->changedAlternative) {
        // Levels changed elsewhere show here too.
        if (hint == 2 || hint == 4) RefreshAlternativeRow(FindObjectRow(x, false), x);
        if (renamed) heading(x, false);
    } else if (hint == 4) {
        MavCUGSpread::OnUpdate(sender, hint, hintObject);
        return;
    }
    const bool byName = sortKey1 == IDC_SORT_NAME || sortKey1 == IDC_SORT_ROWS_NAME;
    const bool byId = sortKey1 == IDC_SORT_ID || sortKey1 == IDC_SORT_ROWS_ID;
    if ((hint == 3 && byName) || (hint == 15 && byId)) grid.RedrawAll();
}
