/*
 * Reads names, numbers and cutoffs out of dialog fields, formats numbers for display and passes
 * changes on to the analysis, document and main frame. The number readers ask TextEdited first and
 * parse only a changed field, through ReadField and ParseNumberOrKeep. The frame, analysis and
 * document globals are each tested before use, so a call made without one of them skips that part.
 */
#include "app/views/PropertyFields.h"

#include <cmath>

#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "platform/core/CWnd.h"

namespace editing {

namespace {

std::u16string_view TrimmedField(std::u16string_view text) {
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Expects trimmed text: "NONE" and "None" match, while "none " fails on its length. Only the
// letters A to Z are folded.
bool IsNone(std::u16string_view text) {
    if (text.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != u"none"[i]) return false;
    }
    return true;
}

} // namespace

std::u16string ReadField(const CWnd& dialog, int id, int maxChars) {
    CWnd* field = dialog.GetDlgItem(id);
    // The extra one leaves room for the terminator; a missing control reads as empty text.
    return field ? field->GetWindowText(maxChars + 1) : std::u16string();
}

std::u16string ReadWholeField(const CWnd& dialog, int id) {
    CWnd* field = dialog.GetDlgItem(id);
    return field ? field->GetWindowText() : std::u16string();
}

std::optional<double> ReadTypedNumber(CWnd& dialog, int id, int maxChars, double value,
                                      std::u16string_view shown) {
    if (!TextEdited(dialog.GetDlgItem(id))) return value;
    bool refused = false;
    // The 0.0 never reaches the caller as a fallback: the refused flag, not the value, tells a
    // typed 0 from a bad entry.
    const double typed = ParseNumberOrKeep(ReadField(dialog, id, maxChars), 0.0, &refused);
    if (!refused) return typed;
    dialog.SetDlgItemText(id, shown);
    return std::nullopt;
}

double ReadNumberOrKeep(const CWnd& dialog, int id, int maxChars, double old) {
    if (!TextEdited(dialog.GetDlgItem(id))) return old;
    return ParseNumberOrKeep(ReadField(dialog, id, maxChars), old);
}

double ReadCutoff(std::u16string_view text, double old, double none) {
    std::u16string_view t = TrimmedField(text);
    if (t.empty() || IsNone(t)) return none;
    // Trimming serves only the test for none; the parser gets the text as typed.
    return ParseNumberOrKeep(text, old);
}

double ReadCutoffField(const CWnd& dialog, int id, int maxChars, double old, double none) {
    if (!TextEdited(dialog.GetDlgItem(id))) return old;
    return ReadCutoff(ReadField(dialog, id, maxChars), old, none);
}

std::u16string NumberText(double x) { return base::format(u"%g", x); }

// Testing the magnitude covers 1e99 and -1e99 alike, and ReadCutoff turns the word back into
// whichever of them its caller passes.
std::u16string CutoffText(double x) { return std::fabs(x) >= 1e99 ? u"none" : NumberText(x); }

void HideAssessPanes() {
    if (!theMainFrame) return;
    theMainFrame->HideSufPane();
    theMainFrame->HideWeightsPane();
}

void MarkModified() {
    if (theAnalysis) theAnalysis->modified = true;
    if (theCurrentDoc) theCurrentDoc->SetModifiedFlag(true);
}

void Announce(int hint) {
    if (theAnalysis) theAnalysis->modified = true;
    if (theMainFrame)
        theMainFrame->AnalysisChanged(hint, nullptr);
    else
        MarkModified();
}

} // namespace editing
