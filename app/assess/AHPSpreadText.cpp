// The AHP window's Save as Text and its group questions.
#include "app/assess/AHPSpread.h"

#include <algorithm>

#include "app/assess/GroupQuestions.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/QuestionKinds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/views/TextFile.h"
#include "base/format.h"
#include "model/core/measure.h"
#include "model/core/namedarr.h"
#include "model/core/strvect.h"
#include "model/prefs/ahparray.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CommonDialogs.h"

// The items are written in matrix order, without ItemAt, so the file does not follow the sort of
// the grid.
bool AHPSpread::WriteText(const std::u16string& path) {
    strvect lines;
    tradeset* set = theAnalysis->curtrades();
    lines.add(base::format(u"AHP matrix for %s for %s %s", subject->longname(),
                           theAnalysis->word(vocab::prefset), set ? set->name() : u"")
                  .c_str());
    lines.add(u"");
    std::u16string heading = labelsMode ? u"Label"
                             : IsMeasure()
                                 ? theAnalysis->word(vocab::alternative)
                                 : theAnalysis->word(vocab::measure) + u"/" +
                                       theAnalysis->word(vocab::goal);
    // Blocks of four columns repeat the row names: with n = 6 the first block has items 0 to 3 and
    // the second 4 and 5, each with 6 rows. With n = 0 the title and the note remain.
    for (int first = 0; first < n; first += 4) {
        const int last = std::min(first + 4, n);
        std::u16string line = base::format(u"%-25s\t", heading);
        for (int c = first; c < last; ++c)
            line += base::format(u"\t%s", ItemName(c));
        lines.add(line.c_str());
        lines.add(u"");
        for (int r = 0; r < n; ++r) {
            line = base::format(u"%-25s", ItemName(r));
            for (int c = first; c < last; ++c)
                line += base::format(u"\t\t%10g", PairValue(c, r));
            lines.add(line.c_str());
        }
        lines.add(u"");
        lines.add(u"");
    }
    lines.add(base::format(u"Note: Numbers on diagonal represent computed %s",
                           theAnalysis->word(vocab::importance))
                  .c_str());
    lines.add(u"");
    return SaveTextLines(path, lines);
}

void AHPSpread::OnSaveAsTextAhp() {
    if (!matrix) return;
    CFileDialog dialog(false, u"TXT", {}, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER,
                       u"Text Files (*.txt)|*.txt||", this);
    if (dialog.DoModal() != IDOK) return;
    std::u16string path = dialog.GetPathName();
    // A name typed without an extension gets one here, so "pairs" is saved as "pairs.txt".
    if (!path.empty() && dialog.GetFileExt().empty()) path += u".txt";
    if (!path.empty()) WriteText(path);
}

// ---- group questions ----

void AHPSpread::OnBeginGroupAssessment() {
    // The question is about the grid's current cell; a heading, or no current cell, has a negative
    // index and is refused.
    const int row = grid.GetCurrentRow(), col = grid.GetCurrentCol();
    if (!matrix || row < 0 || col < 0) return;
    int a = ItemAt(row), b = ItemAt(col);
    if (a == b) return;
    // Ordered so that n(a, b) below is the number above the diagonal, where SetRatio and
    // PairIsGroup also keep a pair's value.
    if (a > b) std::swap(a, b);
    // The answer arrives in a later command, when the current cell may have moved, so the pair is
    // remembered as items and not as grid places.
    pairA = a;
    pairB = b;
    QuestionRequest request;
    request.owner = this;
    request.kind = qkind::pairwise;
    request.value = matrix->n(a, b);
    // Labels are not objects, so they are named by the measure and two indexes; other items are
    // passed as the objects themselves.
    if (labelsMode) {
        request.first = subject;
        request.labelI = a;
        request.labelJ = b;
    } else if (items) {
        request.first = items->nc(a);
        request.second = items->nc(b);
    }
    savedSlot = AskValueQuestion(request);
}

void AHPSpread::OnEndGroupAssessment() {
    std::unique_ptr<number> taken = CloseValueQuestion(savedSlot);
    // Equal indexes are the initial 0 and 0, meaning no question was begun. A null result leaves
    // the matrix untouched.
    if (!taken || !matrix || pairA == pairB) return;
    // The whole number is replaced, not just its value, so what the question collected in it stays
    // with the pair. release hands it to the matrix, and the mirrored cell is then set to mark the
    // pair as assessed.
    matrix->set(taken.release(), pairA, pairB);
    matrix->n(pairB, pairA)->set(1.0);
    // Recomputing must wait until both cells are written.
    AfterChange();
    if (tradeset* set = theAnalysis->curtrades()) set->savgrplevs();
    SetFocus();
}
