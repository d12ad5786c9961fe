// PropertyFields: what the property dialogs share: reading names and numbers from their
// fields, hiding the assessment panes and telling the main frame of a change.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class CWnd;

namespace editing {

// Names and IDs are read with room for 254 characters, a measure's name and units for 255.
inline constexpr int kNameChars = 254;
inline constexpr int kLongNameChars = 255;

// The text of the dialog's control, cut to at most maxChars characters.
std::u16string ReadField(const CWnd& dialog, int id, int maxChars);
// The whole text of the control, of any length.
std::u16string ReadWholeField(const CWnd& dialog, int id);

// The number typed into the dialog's field (at most maxChars characters). A field that holds
// none, an empty one included, gets ParseNumberOrKeep's "Data entry error.  Old value kept"
// and shows shown again, so that the user sees the value that stays; the answer is then empty.
// A field whose text the user did not change gives value, the number it shows, exactly.
std::optional<double> ReadTypedNumber(CWnd& dialog, int id, int maxChars, double value,
                                      std::u16string_view shown);
// The number typed into the dialog's field as ParseNumberOrKeep reads it, old kept for a text
// that is none; a field whose text the user did not change keeps old, exactly, without a word.
double ReadNumberOrKeep(const CWnd& dialog, int id, int maxChars, double old);
// A cutoff field: "none" or blank gives none (1e99 or -1e99, the caller's); otherwise as
// ParseNumberOrKeep.
double ReadCutoff(std::u16string_view text, double old, double none);
// The dialog's cutoff field (at most maxChars characters) read so; a field whose text the user
// did not change keeps old.
double ReadCutoffField(const CWnd& dialog, int id, int maxChars, double old, double none);
// The number with "%g"; none (|x| >= 1e99) shows "none".
std::u16string CutoffText(double x);
std::u16string NumberText(double x);

// The object property dialogs open with the SUF and weights panes hidden.
void HideAssessPanes();
// Marks the analysis changed and tells every window (AnalysisChanged with the hint; 0 only
// marks the document modified). The caller fills the main frame's changed-object slot first.
void Announce(int hint);
// The analysis's changed flag and the document's modified mark, without a refresh.
void MarkModified();

} // namespace editing
