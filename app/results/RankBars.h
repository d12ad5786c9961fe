// RankBars: the drawing the ranking windows share: list columns, plain bars, the uncertainty
// spread, the group range and the failed-cutoff legend, in drawing units (y down).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/TLabel.h"

class CMavQZNView;
class alter;
class analysis;
class measure;
struct AltRanking;
class qzvect;
namespace pxg {
class TGraphic;
}

namespace rankbars {

constexpr int kHeaderY = 90;
constexpr int kBarLength = 400;
// Listed alternatives stand this far apart.
constexpr int kRowStep = 25;
// The row of the k-th listed alternative.
constexpr int RowY(int k) {
    return 125 + kRowStep * k;
}

// The list columns of a ranking, in the ranking's order: names (linked to the alternatives),
// utilities by stru and, for a measure, levels.
enum class ListColumn { names, utilities, levels };

// Rows first to last (not included) of a ranking, in its order.
struct RowSpan {
    std::size_t first = 0;
    std::size_t last = static_cast<std::size_t>(-1);
    bool Holds(std::size_t k) const { return k >= first && k < last; }
};

// What a window keeps of its list columns from build to build, so that a build over the same
// names and utilities measures no cell of theirs again. Each part holds for the measure key
// (font and mapping) it was measured with.
struct ColumnMemo {
    // The names measured so far, by their alternative's position in the analysis: a name keeps
    // its width while the same alternative stands at that position with the same text, and
    // the widest of them is the least the names column needs. Checked against the analysis
    // whenever a named object's text may have changed (generation) or the list of
    // alternatives changed; a name whose text changed is measured again, so the widest known
    // name keeps in step with the names.
    struct Names {
        struct Known {
            std::size_t position = 0;
            const void* alternative = nullptr; // compared, never read
            std::size_t start = 0, length = 0;  // the name in texts
            std::int32_t width = 0, height = 0; // as its label measures it
        };
        pxg::TLabelMeasure::Key key;
        std::uint64_t generation = 0; // namedclass::textsgeneration() when last checked
        const analysis* shown = nullptr;
        int display = -1;            // the analysis' name display setting
        std::uint64_t listStamp = 0; // the analysis' list of alternatives then (changestamp)
        std::vector<Known> known;
        std::u16string texts;
        std::vector<std::int32_t> slot; // by position: the index in known, or -1
        std::int32_t widest = 0;
    } names;
    // The utilities, the scale they were shown on and the widest of their texts.
    struct Utilities {
        pxg::TLabelMeasure::Key key;
        std::vector<double> utilities;
        std::uint64_t mark = 0; // the kept answer the utilities are, or 0
        double low = 0, high = 0;
        int decimals = -1;
        std::int32_t widest = 0;
    } utilities;
};

// How a list column finds its width: from every row, or, for a long ranking that lays out the
// rows on the screen only, from an even sample of kSampledRows rows, the rows laid out and the
// widest cell known from rows measured before (as the data matrix sizes its columns). A
// window that sizes by sample widens its columns as rows laid out later turn out wider, so
// that the whole drawing is as wide as one sized from every row.
enum class Sizing { everyRow, sampled };
constexpr std::size_t kSampledRows = 128;

// A list column: its header at y 90 (size 25) and one cell per ranked alternative (size 20),
// the cells of the rows in made only, the rows sizing counts in the width (and at least
// knownWidest). Returns the column's right edge. levelsOf is the measure of the levels column.
// With a memo, the names and utilities columns measure only the texts the memo does not hold;
// the utilities column then counts every row.
int DrawListColumn(CMavQZNView& view, int x, const std::u16string& header, analysis& a,
                   const AltRanking& ranking, ListColumn column, measure* levelsOf = nullptr,
                   RowSpan made = {}, ColumnMemo* memo = nullptr,
                   Sizing sizing = Sizing::everyRow, std::int32_t knownWidest = 0);
// The widest cell of a column's rows in the spans (names noted in the memo).
std::int32_t WidestCell(CMavQZNView& view, analysis& a, const AltRanking& ranking,
                        ListColumn column, measure* levelsOf, const std::vector<RowSpan>& rows,
                        ColumnMemo* memo = nullptr);
// The cells of the rows in made of a column drawn before without them; a name the memo holds
// takes its size from there.
void AddListRows(CMavQZNView& view, int x, analysis& a, const AltRanking& ranking,
                 ListColumn column, measure* levelsOf, RowSpan made, ColumnMemo* memo = nullptr);

// A bar's length in drawing units, kept within kLongestBar either way: a utility beyond any
// meaning (a level far outside its range) draws a bar that runs long, never one whose end
// cannot be represented. Not a number gives 0.
constexpr int kLongestBar = 10 * kBarLength;
double ClampedBar(double length);
// The same truncated to whole units.
int BarUnits(double length);

// The bar's axis: x of a value for a bar starting at x0.
int ValueX(int x0, double value, double top);

// The view's colours of plain bars, looked up once for many bars.
struct BarColours {
    explicit BarColours(CMavQZNView& view);
    unsigned bars, failed;
};

// A plain bar's length: max(3, trunc(400 u / top)).
int PlainBarUnits(double u, double top);
// The longest plain bar of the utilities (0 for none).
int LongestPlainBar(const std::vector<double>& utilities, double top);
// The longest plain bar of a window's ranking, found again only when the ranking's utilities
// are not the kept answer it was found for, or the scale is another.
class LongestBarMemo {
public:
    int Of(const AltRanking& ranking, double top);

private:
    std::uint64_t mark_ = 0;
    double top_ = 0;
    int longest_ = 0;
};
// A plain bar of max(3, trunc(400 u / top)) in "Failed cutoff bars" or "Bars" (from colours
// when given).
pxg::TGraphic* DrawPlainBar(CMavQZNView& view, int x0, int y, double u, double top, bool failed,
                            const BarColours* colours = nullptr);
// Median, quartiles, 5 and 95 percent and the whole range of sorted simulation results.
// Returns the leftmost x drawn (a spread of negative utilities may reach left of 0).
int DrawUncertaintySpread(CMavQZNView& view, int x0, int y, double top, const qzvect& sorted);
// Lines at low and high and one between them; returns the leftmost x drawn.
int DrawGroupRange(CMavQZNView& view, int x0, int y, double top, double low, double high);
// The legend of failed bars 50 below y; returns the legend's row y.
int DrawFailedCutoffLegend(CMavQZNView& view, analysis& a, int y);
// Moves the graphics drawn from the picture's graphic `first` on right by as far as they reach
// left of x0 (leftmost): a negative bar, spread or range then starts right of the list columns
// instead of running under their texts, its axis moved with it.
void KeepRightOfColumns(CMavQZNView& view, int first, int leftmost, int x0);
// A rectangle or ellipse added to the picture, filled and outlined in a colour.
pxg::TGraphic* AddFilled(CMavQZNView& view, pxg::TGraphic* shape, unsigned colour, bool outline);

} // namespace rankbars
