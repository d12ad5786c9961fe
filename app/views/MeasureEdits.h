// MeasureEdits: what a change of a measure's scale does to the rest of the model: the SUFs of
// every preference set, its tradeoffs, the alternatives' levels. Toolkit-free, so the sheets,
// the units dialog, tests and benchmarks share it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class analysis;
class measure;
class strvect;
class tradeset;

namespace editing {

// What a new range did.
struct RangeChange {
    bool changed = false;         // an end or the direction differed; the SUFs were re-initialised
    bool curvedSuf = false;       // one of them had several pieces or a curved first one
    bool directionChanged = false; // the tradeoffs with the measure were removed
    std::vector<tradeset*> sets;  // every set, in order, whose SUF was re-initialised
};

// Sets the range from the most and the least preferred level (which differ): the direction is
// "more is better" when most >= least. A changed range re-initialises the measure's SUF in
// every set; a changed direction removes every tradeoff with the measure from every set.
RangeChange SetMeasureRange(analysis& a, measure& m, double most, double least);

// Removes the measure's tradeoffs from the set's MUFs.
void RemoveMeasureTradeoffs(tradeset& t, measure& m);

// A unit conversion: every number in the measure's units becomes multiplier x + addend.
struct UnitConversion {
    double multiplier = 1.0;
    double addend = 0.0;
};
// Whether the conversion keeps every number of the measure finite (range, cutoffs, levels).
bool ConversionStaysFinite(analysis& a, measure& m, const UnitConversion& c);
// Converts the range, the cutoffs, every alternative's level, every SUF and every tradeoff;
// a negative multiplier reverses the direction and swaps the cutoffs. The multiplier is not 0.
void ConvertMeasureUnits(analysis& a, measure& m, const UnitConversion& c);

// A labels box read as a label list: one label per line, trailing blanks trimmed, empty lines
// skipped. The refusal says why the list cannot be taken (empty is taken unless alternatives
// hold labels of the measure; a repeated label is never taken).
struct LabelList {
    std::unique_ptr<strvect> labels;
    std::u16string refusal;
};
LabelList ReadLabelList(analysis& a, measure& m, std::u16string_view box);
// The labels joined by CR LF, as the labels box shows them.
std::u16string JoinLabels(const measure& m);
// Whether an alternative holds label probabilities on the measure.
bool HasLabelProbabilities(analysis& a, measure& m);

} // namespace editing
