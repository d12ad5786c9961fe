// The free functions every window shares: the standard message boxes, the number parser that
// keeps the old value, small input checks, context-menu and tree helpers, and the file dialogs
// of model and output files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/CTreeCtrl.h"

class CCmdTarget;
class CMenu;
class CWnd;
class analysis;
class sufrng;
class trade;

// ---- message boxes: no owner window; each gives the button pressed ----

// "Error" caption, error icon, OK.
int ShowError(std::u16string_view text);
// No caption, question icon, Yes, No and Cancel.
int AskYesNoCancel(std::u16string_view text);
// "Confirm" caption, warning icon, OK and Cancel.
int ConfirmBox(std::u16string_view text);

// ---- numbers and checks ----

// The number the whole text spells, leading white space allowed; nothing, without a word, for
// anything else: the empty text, trailing characters, a decimal comma, "nan", "inf", a
// hexadecimal number, a value too large for a double.
std::optional<double> EnteredNumber(std::u16string_view text);
// EnteredNumber's number; for a text that is none it shows "Data entry error.  Old value kept"
// and gives old (*kept tells which). A box left empty is no number either: it keeps its old
// value rather than becoming 0 behind the user's back.
double ParseNumberOrKeep(std::u16string_view text, double old, bool* kept = nullptr);
// Whether the user changed the control's text. An edit box whose text is still the one the
// program put there was not changed: a number it shows is rounded ("%g" keeps six digits), and
// read back it would take the exact number's place. No control was not changed either; any
// other control's text counts as the user's.
bool TextEdited(const CWnd* control);
// A utility (0 to 1) as the analysis shows it (the model's stru: its scale and decimals); a
// weight likewise (strw). A value whose shown magnitude reaches kMeaninglessShown, which only a
// level far outside its measure's range gives, is shown in a short exponent form ("1.23e+22")
// instead of the hundred digits that would run off every window.
inline constexpr double kMeaninglessShown = 1e9;
std::u16string UtilityText(double u, analysis* a);
// The same into out (whose storage is kept for the next one); returns out.
const std::u16string& UtilityText(double u, analysis* a, std::u16string& out);
std::u16string WeightText(double w, bool percent, analysis* a);
// A number with the decimals, as "% -.*f" shows it, or in the short form likewise.
std::u16string DecimalsText(double value, int decimals);
// Whether the text could be meant as a number: only digits, ".", blanks, signs and exponent
// letters, with at most one "." and one exponent letter. Signs are not placed, so "-" passes.
bool IsNumberText(std::u16string_view text);
// Whether a SUF range value may change in a group analysis: true when neither piece holds a
// group number; otherwise asks "Overwrite group assessment?" and on Yes turns the given
// pieces' group numbers into plain numbers of their current value. second may be null.
bool ConfirmOverwriteGroupSuf(sufrng* first, sufrng* second);
// Waits the milliseconds while the program's messages, timers and paints keep running; the
// thread sleeps in between instead of spinning.
void WaitMilliseconds(unsigned milliseconds);

// ---- menus and trees ----

// Brings the items of a context menu and its submenus up to date through target's update
// handlers; an item without an update handler keeps its state.
void UpdateMenuCommandUI(CCmdTarget* target, CMenu* menu);
// The first item, depth first, whose text is exactly text; null when none.
HTREEITEM FindTreeItemByText(const CTreeCtrl& tree, std::u16string_view text);
// The same search from item (inclusive) through its descendants.
HTREEITEM FindTreeItemBelow(const CTreeCtrl& tree, std::u16string_view text, HTREEITEM item);

// ---- files ----
// The model-file functions work on theAnalysis: its open file (readfp), its read-only flag,
// its last file path (fullpath) and last file title (filename).

// The filter of analysis files in the file dialogs.
extern const char16_t kModelFileFilter[];

// Lets the user choose a model file to open; the choice becomes the analysis's last path and
// title and is copied to *path when given. With open, the file is then opened as
// OpenModelFile does and returned; null without open, on Cancel, or when it cannot be opened.
// An empty filter means the model-file filter.
std::FILE* OpenModelFileDialog(std::u16string_view filter, std::u16string* path, bool open,
                               bool offerReadOnly);
// Opens the file for update into the analysis's open file (closing any it held). When that
// fails and offerReadOnly is set, offers "Open for read only?". Null, after "Could not open
// file", when it cannot be had.
std::FILE* OpenModelFile(std::u16string_view path, bool offerReadOnly);
// Lets the user choose an output file and opens it for writing into *file, which the caller
// owns. A file the caller held open is closed first and *file cleared, so the caller never
// holds a closed file. Asks before overwriting an existing file. Model files (default
// extension "QZN", or a chosen ".QZN") become the analysis's last path and title. Returns
// *file: null on Cancel, a declined overwrite or a file that cannot be opened ("Could not
// open file for writing"). Empty filter and extension mean the model file's.
std::FILE* SaveOutputFileDialog(std::FILE** file, std::u16string_view filter,
                                std::u16string_view defaultExt, std::u16string* path);
// The path without its extension (the dot and what follows it in the file's name).
std::u16string StripExtension(std::u16string_view path);

// A path in three parts: the folder with its final "/" (empty for a bare name), the file's
// name, and its extension with the dot (empty when the name has none).
struct PathParts {
    std::u16string folder;
    std::u16string name;
    std::u16string ext;
    std::u16string Joined() const { return folder + name + ext; }
};
PathParts SplitPath(std::u16string_view path);

// ---- report lines ----

// Appends the tradeoff to a text report: a line per member with its name, units and its
// levels in alternatives A and B, tab-separated ("tradeoff not assessed yet" while a member
// is missing).
void DescribeTradeoff(trade& tradeoff, std::vector<std::u16string>& lines);

// ---- counts ----

// Measures whose labels are shown as flags (flag setting exactly 1).
int CountFlagMeasures(const analysis& a);
// Over the measures of theAnalysis, the sum of their category counts plus one each.
int CountMatrixColumns();
