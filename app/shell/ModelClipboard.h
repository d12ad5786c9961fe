// ModelClipboard: cutting, copying, pasting and deleting model objects for the windows that
// edit the model (the data matrix, the goals hierarchy, the tree and brainstorming windows).
//
// Each operation works on theAnalysis, refuses what the model would refuse with the model's
// own message before anything changes, records the edit for Edit Undo only once the model has
// accepted it, recalculates the preference sets where the structure changed and announces the
// change (CMainFrame::AnalysisChanged) with the sender's view, so every other window follows.
// The calling window selects and refreshes itself. Cut and copy go through here only, so the
// undo records of cuts know whether the clipboard still holds their copy.
#pragma once

class CView;
class alter;
class category;
class goal;
class level;
class measure;
class namedclass;

// What the analysis's clipboard holds.
enum class ClipboardContent { kNothing, kMeasure, kCategory, kGoal, kAlternative, kLevel };
ClipboardContent ClipboardHolds();

// The data matrix's Paste rule for its current cell (column c, row r; -1 the headings, row 0
// the multipliers): a measure or category copy on a column, an alternative copy on an
// alternative row, a level on a data cell; never while assessing.
bool CanPasteAt(int column, int row);

// ---- copy ----
// A measure, category, goal or alternative. keepIds false: a paste of the copy gives the new
// objects new ID numbers.
void CopyObject(namedclass* object, bool keepIds = true);
void CopyLevel(level* l);

// How the record of a cut or a deletion joins the undo list: through CMainFrame::AddUndoItem,
// whose delete and cut kinds drop every older record, or appended after the older records,
// which stay to be undone after it (the tree window's way).
enum class UndoRecording { kDropsOlder, kKeepsOlder };

// ---- cut: the object goes to the clipboard and leaves the model; undo kinds 9 to 12 ----
// "Can't delete last measure", "Can't delete last alternative", "Can't delete last goal",
// "Can't delete overall goal" refuse without a change. True when the object was cut. keepIds
// false: a paste gives new ID numbers; Undo of the cut brings the object back with its own.
bool CutObject(namedclass* object, CView* sender, bool keepIds = true,
               UndoRecording recording = UndoRecording::kDropsOlder);

// ---- delete with undo: kinds 2, 4 (the goal with everything under it), 6, 8 ----
bool DeleteObject(namedclass* object, CView* sender,
                  UndoRecording recording = UndoRecording::kDropsOlder);

// ---- paste: null when the clipboard holds no copy of the kind, or the model refuses ----
// Under the goal (null: the goal the copy came from, or the overall goal when it is gone).
measure* PasteMeasure(goal* under, CView* sender);
goal* PasteGoal(goal* under, CView* sender);
// "Measures with labels can't have categories" for a measure with labels.
category* PasteCategory(measure* m, CView* sender);
alter* PasteAlternative(CView* sender);
// The clipboard level as the alternative's level on the measure or category. "Sorry, can't
// paste here" for a measure with categories; the model refuses a label level on a numeric
// measure and the reverse. No undo record.
bool PasteLevel(alter* x, namedclass* target, CView* sender);
