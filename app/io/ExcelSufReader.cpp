// Reading the utility functions table back: linear, piecewise, direct and AHP SUFs of one
// preference set.
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/io/QZExcel.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/ahparray.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/workbook/XlsxParts.h"

namespace {

constexpr std::size_t kExcelSufReaderLongestText = 255;
// Pairs start at column 5 and take two columns, so the last in a row fills 99 and 100. That makes
// 48 pairs a row; the 49th starts again at column 5 of the next row.
constexpr int kLastPairColumn = 100;
constexpr int kMostRanges = 99;
// Labels or elements a table may name: as many as fit in a row's columns.
constexpr int kMostElements = workbook::xlsx::kMaxColumns - 3;

// Equality is exact in both coordinates, and ReadRangeRows uses it to decide whether two pieces
// meet.
struct Point {
    double level;
    double utility;
    bool operator==(const Point&) const = default;
};

// Both ends count as inside, and they may come in either order.
bool Between(double x, double a, double b) {
    return std::min(a, b) <= x && x <= std::max(a, b);
}

// A function over the alternatives needs a measure without labels; one over labels makes the
// names read the measure's labels.
void TakeElements(measure* m, bool alternatives, const std::vector<std::u16string>& names) {
    analysis* a = m->owner;
    if (alternatives) {
        if (m->labelled) m->delLabels(a);
        return;
    }
    strvect list;
    for (const std::u16string& label : names)
        list.add(label.c_str());
    // Labelling has to be switched on before the list is put in; a measure that already has labels
    // only gets the new ones.
    if (!m->labelled) m->addLabels(a);
    m->updLabels(a, &list, true);
}

} // namespace

void QZExcel::ReadUtilityFunctions() {
    utilityFunctionsUpdated = 0;
    if (theMainFrame) theMainFrame->CloseAllChildWindows();
    // Stays null when the marker, a cell or the set's name fails, or when the user cancels.
    // Everything that touches measures or SUFs depends on it.
    tradeset* set = nullptr;
    if (CheckMarker(u"Corvane Utility Functions", u"Not a utility functions data table") &&
        CheckUtilityCells()) {
        TakeTitleAndNote();
        if (ReadCellText(1, 4) != u"Preference Set:")
            ShowError(u"Preference set name not found");
        else
            set = TargetSet(u"%s preference already exists. Replace existing utility functions?",
                            u"Utility functions will be imported to %s preference set");
    }
    if (set) {
        double top = CellNumber(4, 4), bottom = CellNumber(6, 4);
        // Without the caption, or with equal ends that would leave no scale, utilities run from 0
        // to 1.
        bool scale = ReadCellText(3, 4) == u"Maximum Utility:" && top != bottom;
        // The scale goes into the analysis before any block is read, because the utilities in the
        // blocks go through du, which works with ana.
        ana->uscalehigh = scale ? top : 1.0;
        ana->uscalelow = scale ? bottom : 0.0;
        for (int r = 15; !ReadCellText(1, r).empty(); ++r) {
            const std::u16string name = ReadCellText(1, r, kExcelSufReaderLongestText);
            int k = ana->measures.getstrindex(name.c_str());
            if (k < 0) {
                ShowError(base::format(u"Measure %s not found when importing utility functions", name));
                continue;
            }
            measure* m = ana->m(k);
            suf* made = nullptr;
            // r is moved on to the last row of the block, so the loop's increment lands on the
            // next one. A refused block may still have left an object in made, which is deleted
            // here; null does no harm.
            if (!ReadSufBlock(m, r, set, made) || !made) {
                delete made;
                continue;
            }
            // The function is calculated before it takes the measure's slot in the set, while the
            // set itself is recalculated once, after all blocks.
            made->calcsuf();
            set->sufs.set(made, m->index);
            ++utilityFunctionsUpdated;
        }
        set->calcws();
    }
    EndRead(8);
}

// The cells the blocks read as numbers, walked block by block as the reader walks them, all
// checked before the first block changes anything.
bool QZExcel::CheckUtilityCells() {
    if (ReadCellText(3, 4) == u"Maximum Utility:" && (!CheckNumberCell(4, 4) || !CheckNumberCell(6, 4)))
        return false;
    for (int r = 15; !ReadCellText(1, r).empty(); ++r) {
        const std::u16string type = ReadCellText(2, r);
        if (type == u"Linear") {
            if (!CheckNumberCell(3, r) || !CheckNumberCell(4, r)) return false;
        } else if (type == u"SUF") {
            if (!CheckNumberCell(3, r) || !CheckRangeCells(r)) return false;
        } else if (type == u"Direct") {
            if (!CheckNumberCell(4, r)) return false;
            // The clamp keeps a senseless count from running the walk far down the sheet;
            // ReadDirectBlock is the one that refuses the count.
            const int n = std::clamp(CellInt(4, r), 0, kMostElements);
            for (int i = 0, c = 5; i < n; ++i, c += 2) {
                // Wraps to the next row at the same column as ReadDirectBlock. The two must stay
                // in step, or the cells checked would not be the cells read.
                if (c > kLastPairColumn) c = 5, ++r;
                if (!CheckNumberCell(c + 1, r)) return false;
            }
        } else if (type == u"AHP") {
            if (!CheckNumberCell(6, r)) return false;
            const int n = CellInt(6, r);
            // A count that ReadAhpBlock will refuse gives no matrix to walk, so the check moves on
            // and leaves the message to the reader.
            if (n < 2 || n > kMostElements) continue;
            ++r; // the element names
            // Follows the upper triangle. With n = 3 and the heading in row 20, the names are in
            // row 21, the ratios in D22, E22 and E23, and r ends on 24, where ReadAhpBlock leaves
            // it too.
            for (int i = 0; i < n; ++i, ++r)
                for (int j = i + 1; j < n; ++j)
                    if (!CheckNumberCell(j + 3, r + 1)) return false;
        }
    }
    return true;
}

// The range rows of a "SUF" block: index, levels and utilities.
bool QZExcel::CheckRangeCells(int& r) {
    // r is moved along with the rows, so that the caller's loop continues after the block, as it
    // does when reading.
    const int n = CellInt(3, r);
    if (n < 1 || n > kMostRanges) return true; // refused as a block when read
    for (int k = 0; k < n; ++k) {
        ++r;
        for (int c = 2; c <= 8; ++c)
            if (!CheckNumberCell(c, r)) return false;
    }
    return true;
}

// Reads the block of a measure from row r; r ends on the block's last row. False, with the
// reason shown, when the block is refused.
bool QZExcel::ReadSufBlock(measure* m, int& r, tradeset*, suf*& made) {
    const std::u16string type = ReadCellText(2, r);
    if (type == u"Linear") {
        // A straight line over levels means nothing for labels, so a labelled measure gets a
        // direct SUF and keeps its labels; the two numbers are not used.
        if (m->labelled) {
            made = makedirectsuf(m);
            return true;
        }
        // The least preferred level comes first here, the reverse of the structure table. Least 50
        // and most 10 give a range of 10 to 50 with morebetter false.
        double least = CellNumber(3, r), most = CellNumber(4, r);
        m->rangelow = std::min(least, most);
        m->rangehigh = std::max(least, most);
        m->morebetter = most >= least;
        made = makesuf(m);
        return true;
    }
    if (type == u"SUF") {
        const int n = CellInt(3, r);
        if (n < 1 || n > kMostRanges) {
            ShowError(base::format(u"Bad number of ranges = %d, for measure %s", n, std::u16string(m->name())));
            return false;
        }
        // Pieces run over numeric levels, so the labels go before the SUF is made from the
        // measure.
        if (m->labelled) m->delLabels(ana);
        made = makesuf(m);
        return ReadRangeRows(m, n, r, made);
    }
    if (type == u"Direct") return ReadDirectBlock(m, r, made);
    if (type == u"AHP") return ReadAhpBlock(m, r, made);
    ShowError(base::format(u"Utility function type %s not found", type));
    return false;
}

bool QZExcel::ReadRangeRows(measure* m, int n, int& r, suf* s) {
    const std::u16string name = m->name();
    std::vector<sufrng*> ranges;
    // Until all rows have passed, the pieces belong to this vector, and a failure must delete
    // them. The measure's range and the SUF's own pieces are untouched up to then.
    auto fail = [&](const std::u16string& message) {
        ShowError(message);
        for (sufrng* x : ranges)
            delete x;
        return false;
    };
    Point previousLeast{}, previousMost{};
    double low = m->rangelow, high = m->rangehigh;
    for (int k = 0; k < n; ++k) {
        ++r;
        const int index = CellInt(2, r);
        Point least{CellNumber(3, r), du(CellNumber(4, r), ana, true)};
        Point most{CellNumber(5, r), du(CellNumber(6, r), ana, true)};
        Point mid{CellNumber(7, r), du(CellNumber(8, r), ana, true)};
        // Each piece must share an end with the one before it. After (0, 0) to (5, 0.6), a piece
        // starting at (5, 0.6) is accepted and one starting at (5, 0.5) is not. Either end may
        // match, as tables can run in both directions.
        bool joined = k == 0 || least == previousLeast || least == previousMost ||
                      most == previousLeast || most == previousMost;
        if (index != k + 1 || !joined)
            return fail(base::format(u"bad index = %d reading range %d for measure %s", index, k, name));
        // The midpoint may lie on an end but not outside the piece, and a piece of zero width is
        // refused.
        if (!Between(mid.level, least.level, most.level) || !Between(mid.utility, least.utility, most.utility) ||
            least.level == most.level)
            return fail(base::format(u"bad range = %d for measure %s", k + 1, name));
        // Sorts the ends by level and keeps each utility with its level: least (50, 0) and most
        // (10, 1) give lo (10, 1) and hi (50, 0).
        const Point& lo = least.level < most.level ? least : most;
        const Point& hi = least.level < most.level ? most : least;
        sufrng* x = makesufrng(lo.level, hi.level, lo.utility, hi.utility);
        // makesufrng knows only the two ends, so the midpoint is put in afterwards and must be
        // there before calcsuf runs.
        x->midlev->value = mid.level;
        x->midu->value = mid.utility;
        x->calcsuf();
        ranges.push_back(x);
        // The measure's range is only ever widened: 0 to 10 with pieces from 2 to 12 becomes 0 to
        // 12.
        low = std::min(low, lo.level);
        high = std::max(high, hi.level);
        previousLeast = least;
        previousMost = most;
    }
    m->rangelow = low;
    m->rangehigh = high;
    // The pieces run from the most preferred end: a table written from the least preferred
    // end comes in reverse.
    std::size_t best = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        double u = std::max(ranges[i]->u(ranges[i]->xlo), ranges[i]->u(ranges[i]->xhi));
        double b = std::max(ranges[best]->u(ranges[best]->xlo), ranges[best]->u(ranges[best]->xhi));
        if (u > b) best = i;
    }
    // With highest utilities of 0.3, 0.6 and 1.0, best is 2, the last piece, and the list is
    // turned round. On a tie the earlier piece wins, so the order then stays.
    if (best + 1 == ranges.size() && ranges.size() > 1) std::reverse(ranges.begin(), ranges.end());
    // The pieces makesuf put there are dropped first, or they would stand beside the ones read.
    // From the adds on, the SUF holds the new pieces.
    s->ranges.flush();
    for (sufrng* x : ranges)
        s->ranges.add(x);
    return true;
}

bool QZExcel::ReadDirectBlock(measure* m, int& r, suf*& made) {
    const bool alternatives = ReadCellText(3, r) == u"Yes";
    const int n = CellInt(4, r);
    const std::u16string name = m->name();
    // A function over alternatives must cover all of them, while one over labels brings its own
    // list and needs only a count that fits.
    if ((alternatives && n != ana->numalts()) || (!alternatives && (n < 1 || n > kMostElements))) {
        ShowError(base::format(u"%d is incorrect number of alternatives in measure %s", n, name));
        return false;
    }
    std::vector<std::u16string> names;
    std::vector<double> utilities;
    int c = 5;
    for (int i = 0; i < n; ++i) {
        if (c > kLastPairColumn) {
            c = 5;
            ++r;
        }
        names.push_back(ReadCellText(c, r, kExcelSufReaderLongestText));
        utilities.push_back(du(CellNumber(c + 1, r), ana, true));
        c += 2;
    }
    std::vector<int> positions;
    for (const std::u16string& element : names) {
        // Labels need no match, so they get 0, which passes the test below and is not used as a
        // position.
        int a = alternatives ? ana->alts.getstrindex(element.c_str()) : 0;
        if (a < 0) {
            ShowError(base::format(u"Couldn't match alternative name %s in measure %s", element, name));
            return false;
        }
        positions.push_back(a);
    }
    // The first step that changes the measure, taken only when every name has been matched. It
    // comes before the SUF is made, since that is built from the measure.
    TakeElements(m, alternatives, names);
    auto* d = makedirectsuf(m);
    // Utilities of alternatives go to the alternative's place in the analysis: if the table lists
    // the third one first, its value goes to position 2. Labels keep the table's order, the same
    // in which TakeElements stored them.
    for (int i = 0; i < n; ++i)
        d->utils.set(utilities[std::size_t(i)], alternatives ? positions[std::size_t(i)] : i);
    made = d;
    return true;
}

bool QZExcel::ReadAhpBlock(measure* m, int& r, suf*& made) {
    const bool adjusted = ReadCellText(3, r) == u"Yes";
    const bool alternatives = ReadCellText(4, r) == u"Yes";
    const bool plain = ReadCellText(5, r) == u"Yes";
    const int n = CellInt(6, r);
    const std::u16string name = m->name();
    // A comparison needs at least two elements. Only the plain form may cover some of the
    // alternatives; the other form over alternatives needs them all.
    bool countOk = n >= 2 && n <= kMostElements &&
                   (!alternatives || (plain ? n <= ana->numalts() : n == ana->numalts()));
    if (!countOk) {
        ShowError(base::format(u"%d is incorrect number of alternatives in measure %s", n, name));
        return false;
    }
    ++r;
    std::vector<std::u16string> names;
    std::vector<alter*> alts;
    for (int j = 0; j < n; ++j) {
        names.push_back(ReadCellText(3 + j, r, kExcelSufReaderLongestText));
        if (!alternatives) continue;
        int a = ana->alts.getstrindex(names.back().c_str());
        if (a < 0) {
            ShowError(base::format(u"Couldn't match alternative name %s in measure %s", names.back(), name));
            return false;
        }
        alts.push_back(ana->a(a));
    }
    TakeElements(m, alternatives, names);
    mavahpsuf* s = nullptr;
    if (plain && alternatives) {
        ahpsuf* p = makeahpsuf(m);
        // The plain form carries its own list of alternatives, so it takes those of the table in
        // table order. The matrix is replaced by one of size n to match that list.
        p->alts.flush();
        for (alter* x : alts)
            p->alts.add(x);
        delete p->ahpmat;
        p->ahpmat = new ahparray(n, ahparray::plain);
        s = p;
    } else if (alternatives) {
        ahpaltsuf* p = makeahpaltsuf(m);
        p->setadjust(adjusted ? ahparray::adjusted : ahparray::plain);
        s = p;
    } else {
        ahplabsuf* p = makeahplabsuf(m);
        p->setadjust(adjusted ? ahparray::adjusted : ahparray::plain);
        s = p;
    }
    made = s;
    // The first matrix row is noted before r moves to the end of the block, so r is right even
    // when the matrix is refused.
    const int first = r + 1;
    r += n;
    // The matrix was sized by the SUF's constructor function or above, so its size is compared
    // with n before any ratio is stored.
    if (s->ahpmat->items() != n || !ReadAhpMatrix(s->ahpmat, n, first)) {
        delete s;
        // Cleared because the caller deletes whatever made still points to, and s is already gone.
        made = nullptr;
        return false;
    }
    return true;
}

bool QZExcel::ReadAhpMatrix(ahparray* matrix, int n, int f) {
    // Only cells above the diagonal are read: for n = 3 these are the pairs (0, 1), (0, 2) and (1,
    // 2), with element j in column j + 3.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (!SetAhpRatio(matrix, CellNumber(j + 3, f + i), i, j, true)) return false;
    return true;
}

bool QZExcel::SetAhpRatio(ahparray* matrix, double x, int a, int b, bool mark) {
    // Zero is tested by itself first to give its own message; it must not get through, as the
    // ratio may be inverted below.
    if (x == 0) {
        ShowError(u"Can't set AHP ratio to 0.0");
        return false;
    }
    // A negative or non-finite ratio compares nothing.
    if (!std::isfinite(x) || x < 0) {
        ShowError(u"An AHP ratio must be a positive number");
        return false;
    }
    if (x > 1000) {
        ShowError(u"Max AHP ratio is 1000");
        return false;
    }
    // An element compared with itself is accepted, but nothing is stored.
    if (a == b) return true;
    if (a < b) {
        matrix->set(x, a, b, -1);
        if (mark) matrix->set(1.0, b, a, -1);
    } else {
        // The ratio is kept above the diagonal whichever way round the pair is given: 4 for (2, 0)
        // is stored as 0.25 at (0, 2). With mark set, the mirror cell below the diagonal gets 1.0.
        matrix->set(1.0 / x, b, a, -1);
        if (mark) matrix->set(1.0, a, b, -1);
    }
    return true;
}
