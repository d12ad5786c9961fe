#include "app/results/RankBars.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

#include "app/views/CMavQZNView.h"
#include "app/views/MFCPort.h"
#include "app/shell/UiFunctions.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "graphics/TGEllipse.h"
#include "graphics/TGPen.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
using pxg::TGPen, pxg::TGraphic, pxg::TLine, pxg::TRectangle, pxg::makeellipse, pxg::makeline,
    pxg::makerect;

namespace rankbars {

namespace {

// How many rows ahead the names column asks for an alternative.
constexpr std::size_t kNameAhead = 8;

TLine* AddLine(CMavQZNView& view, int x1, int y1, int x2, int y2, int width = 0) {
    TLine* line = makeline(x1, y1, x2, y2, 0);
    if (width) {
        std::unique_ptr<TGPen> pen(line->GetPen()->Copy());
        pen->width = width;
        line->SetPen(pen.get());
    }
    view.SetLineColorByName(line, u"Range lines");
    view.picture->Add(line);
    return line;
}

} // namespace

namespace {

// The cells of one list column: each row's text, measured in the rows' one look, and its label.
class ColumnCells {
public:
    ColumnCells(CMavQZNView& view, int x, analysis& a, const AltRanking& ranking, ListColumn column,
                measure* levelsOf)
        : view_(view), x_(x), a_(a), ranking_(ranking), column_(column), levelsOf_(levelsOf),
          space_(view.space.get()) {
        // The rows' font, from a label of their look that is not kept.
        view.AddTextLabel(x, 0, 20, u"", nullptr, &sample_);
        font_.emplace(*static_cast<pxg::TLabel*>(sample_.At(0))->GetTextPen(), space_,
                      view.port.get());
    }

    // The right edge of the widest row's label: the widest of the rows sizing counts, and at
    // least knownWidest.
    int RightOfWidest(ColumnMemo* memo, Sizing sizing, RowSpan made, std::int32_t knownWidest) {
        std::int32_t widest = knownWidest;
        if (UtilitiesMemo(memo)) {
            widest = std::max(widest, WidestUtility(memo->utilities));
        } else if (sizing == Sizing::everyRow) {
            widest = std::max(widest, WidestOfEveryRow(memo));
        } else {
            const std::size_t n = ranking_.order.size();
            const std::size_t taken = std::min(n, kSampledRows);
            std::vector<RowSpan> rows{{made.first, std::min(made.last, n)}};
            // An even sample, the first row included.
            for (std::size_t i = 0; i < taken; ++i) {
                const std::size_t k = i * n / taken;
                if (!made.Holds(k)) rows.push_back({k, k + 1});
            }
            widest = std::max(widest, WidestOf(rows, memo));
        }
        return static_cast<int>(pxg::sat32(int64_t{x_} + widest));
    }
    // The widest cell of the rows in the spans, and for the names, of every name known.
    std::int32_t WidestOf(const std::vector<RowSpan>& rows, ColumnMemo* memo) {
        if (UtilitiesMemo(memo)) return WidestUtility(memo->utilities);
        ColumnMemo::Names* names = NamesMemo(memo) ? &memo->names : nullptr;
        if (names) CheckNames(*names);
        std::int32_t widest = 0;
        for (const RowSpan& span : rows)
            for (std::size_t k = span.first; k < std::min(span.last, ranking_.order.size()); ++k)
                widest = std::max(widest, names ? NoteName(*names, ranking_.order[k])
                                                : SizeOf(Text(k)).x);
        // Names measured before and still shown count too.
        return names ? std::max(widest, names->widest) : widest;
    }
    // Row k's label, linked to its alternative in the names column.
    // A name the memo holds (checked against the analysis first) takes its size from there.
    void Make(std::size_t k, ColumnMemo* memo = nullptr) {
        const std::u16string_view text = Text(k);
        alter* alt = column_ == ListColumn::names ? a_.a(ranking_.order[k]) : nullptr;
        pxg::TLabel* label = view_.AddTextLabel(x_, RowY(static_cast<int>(k)), 20, text, alt);
        if (!space_) return; // nothing to measure with: the label keeps its origin as corner
        const ColumnMemo::Names::Known* known = KnownName(memo, k);
        const pxg::TGPoint size =
            known ? pxg::TGPoint(known->width, known->height) : SizeOf(label->TextView());
        label->FixSize(&size);
    }
    // Brings the memo's names up to date before rows are made from it.
    void CheckMemo(ColumnMemo* memo) {
        if (NamesMemo(memo)) CheckNames(memo->names);
    }

private:
    // Whether the ranking holds every alternative once: the memo then speaks for its rows.
    bool EveryAlternative() const {
        return ranking_.order.size() == ranking_.utilities.size() &&
               ranking_.utilities.size() == std::size_t(a_.numalts());
    }
    bool NamesMemo(const ColumnMemo* memo) const {
        return memo && column_ == ListColumn::names && EveryAlternative();
    }
    const ColumnMemo::Names::Known* KnownName(const ColumnMemo* memo, std::size_t k) const {
        if (!NamesMemo(memo)) return nullptr;
        const std::int32_t at = memo->names.slot[ranking_.order[k]];
        return at < 0 ? nullptr : &memo->names.known[at];
    }
    bool UtilitiesMemo(const ColumnMemo* memo) const {
        return memo && column_ == ListColumn::utilities && EveryAlternative();
    }
    std::int32_t WidestOfEveryRow(ColumnMemo* memo) {
        if (!NamesMemo(memo)) {
            std::int32_t widest = 0;
            for (std::size_t k = 0; k < ranking_.order.size(); ++k)
                widest = std::max(widest, SizeOf(Text(k)).x);
            return widest;
        }
        // The alternatives are read in their order in memory, a few ahead asked for.
        ColumnMemo::Names& names = memo->names;
        CheckNames(names);
        const std::size_t n = ranking_.utilities.size();
        for (std::size_t j = 0; j < n && names.known.size() < n; ++j) {
            ReadAhead(j, n, [](std::size_t i) { return static_cast<int>(i); });
            NoteName(names, j);
        }
        return names.widest;
    }
    // Keeps of the memo the names still standing at their position with the same text (none
    // read while no text can have changed), or starts it over for another font, analysis or
    // name display.
    void CheckNames(ColumnMemo::Names& memo) const {
        const std::uint64_t generation = namedclass::textsgeneration();
        const std::size_t n = static_cast<std::size_t>(a_.numalts());
        const bool sameLook =
            memo.key == font_->GetKey() && memo.shown == &a_ && memo.display == a_.namedisplay;
        if (sameLook && memo.generation == generation &&
            memo.listStamp == a_.alts.changestamp() && memo.slot.size() == n)
            return;
        ColumnMemo::Names kept;
        kept.key = font_->GetKey();
        kept.generation = generation;
        kept.shown = &a_;
        kept.display = a_.namedisplay;
        kept.listStamp = a_.alts.changestamp();
        kept.slot.assign(n, -1);
        for (const ColumnMemo::Names::Known& k : memo.known) {
            if (!sameLook) break;
            if (k.position >= n || a_.alts.getobj(static_cast<int>(k.position)) != k.alternative)
                continue;
            const std::u16string_view text =
                std::u16string_view(memo.texts).substr(k.start, k.length);
            if (memo.generation != generation && NameAt(k.position) != text) continue;
            Keep(kept, k.position, k.alternative, text, {k.width, k.height});
        }
        memo = std::move(kept);
    }
    static std::int32_t Keep(ColumnMemo::Names& memo, std::size_t j, const void* alternative,
                             std::u16string_view text, pxg::TGPoint size) {
        memo.slot[j] = static_cast<std::int32_t>(memo.known.size());
        memo.known.push_back({j, alternative, memo.texts.size(), text.size(), size.x, size.y});
        memo.texts.append(text);
        memo.widest = std::max(memo.widest, size.x);
        return size.x;
    }
    // Alternative j's name's width, measured unless the memo holds it.
    std::int32_t NoteName(ColumnMemo::Names& memo, std::size_t j) {
        if (const std::int32_t at = memo.slot[j]; at >= 0) return memo.known[at].width;
        const std::u16string_view name = NameAt(j);
        return Keep(memo, j, a_.alts.getobj(static_cast<int>(j)), name, font_->SizeOf(name));
    }
    // Alternative j's name as its label shows it.
    std::u16string_view NameAt(std::size_t j) const {
        const std::u16string_view name = a_.a(static_cast<int>(j))->name();
        return name.substr(0, name.find(u'\0'));
    }
    // The widest utility text, measured again only when the utilities, their scale or the font
    // differ from the memo's.
    std::int32_t WidestUtility(ColumnMemo::Utilities& memo) {
        if (memo.key == font_->GetKey() &&
            SameUtilities(memo.utilities, memo.mark, ranking_.utilities, ranking_.mark) &&
            SameBits({memo.low, memo.high}, {a_.uscalelow, a_.uscalehigh}) &&
            memo.decimals == a_.udecimals)
            return memo.widest;
        std::int32_t widest = 0;
        for (double u : ranking_.utilities) {
            UtilityText(u, &a_, text_);
            widest =
                std::max(widest, SizeOf(std::u16string_view(text_).substr(0, text_.find(u'\0'))).x);
        }
        memo = {font_->GetKey(), ranking_.utilities, ranking_.mark, a_.uscalelow,
                a_.uscalehigh,   a_.udecimals,       widest};
        return widest;
    }

    std::u16string_view Text(std::size_t k) {
        const int position = ranking_.order[k];
        alter* alt = a_.a(position);
        if (column_ == ListColumn::names) {
            ReadAhead(k, ranking_.order.size(),
                      [this](std::size_t i) { return ranking_.order[i]; });
            const std::u16string_view name = alt->name();
            return name.substr(0, name.find(u'\0'));
        }
        if (column_ == ListColumn::utilities)
            UtilityText(ranking_.utilities[position], &a_, text_);
        else
            text_ = TakeText(alt->strlev(levelsOf_));
        return std::u16string_view(text_).substr(0, text_.find(u'\0'));
    }
    // Rows are read out of the alternatives' order in memory: the alternative a few rows
    // ahead (at positionOf(row)) is asked for meanwhile, as its name is read soon, and its
    // name's text once the alternative itself has come.
    template <class PositionOf>
    void ReadAhead(std::size_t k, std::size_t n, PositionOf positionOf) const {
        if (k + kNameAhead < n) {
            const char* ahead = reinterpret_cast<const char*>(a_.a(positionOf(k + kNameAhead)));
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        if (k + kNameAhead / 2 < n)
            __builtin_prefetch(a_.a(positionOf(k + kNameAhead / 2))->namestr().data());
    }
    // Names differ row by row; utilities and levels repeat, and a text measured once in the
    // column has its size again.
    pxg::TGPoint SizeOf(std::u16string_view text) {
        if (column_ == ListColumn::names || !space_) return font_->SizeOf(text);
        if (auto known = sizes_.find(std::u16string(text)); known != sizes_.end())
            return known->second;
        const pxg::TGPoint size = font_->SizeOf(text);
        sizes_.emplace(std::u16string(text), size);
        return size;
    }

    CMavQZNView& view_;
    const int x_;
    analysis& a_;
    const AltRanking& ranking_;
    const ListColumn column_;
    measure* levelsOf_;
    pxg::TGraphSpace* space_;
    pxg::TPicture sample_{1};
    std::optional<pxg::TLabelMeasure> font_;
    std::unordered_map<std::u16string, pxg::TGPoint> sizes_;
    std::u16string text_; // the text of the last row asked for, when the model made it
};

} // namespace

int DrawListColumn(CMavQZNView& view, int x, const std::u16string& header, analysis& a,
                   const AltRanking& ranking, ListColumn column, measure* levelsOf, RowSpan made,
                   ColumnMemo* memo, Sizing sizing, std::int32_t knownWidest) {
    pxg::TLabel* head = view.AddTextLabel(x, kHeaderY, 25, header);
    head->CalcCorner(view.space.get(), view.port.get());
    int right = std::max(0, static_cast<int>(head->Corner().x));
    // The column is as wide as its widest row; only the rows asked for get a label.
    ColumnCells cells(view, x, a, ranking, column, levelsOf);
    right = std::max(right, cells.RightOfWidest(memo, sizing, made, knownWidest));
    for (std::size_t k = made.first; k < std::min(made.last, ranking.order.size()); ++k)
        cells.Make(k, memo);
    return right;
}

std::int32_t WidestCell(CMavQZNView& view, analysis& a, const AltRanking& ranking,
                        ListColumn column, measure* levelsOf, const std::vector<RowSpan>& rows,
                        ColumnMemo* memo) {
    ColumnCells cells(view, 0, a, ranking, column, levelsOf);
    return cells.WidestOf(rows, memo);
}

void AddListRows(CMavQZNView& view, int x, analysis& a, const AltRanking& ranking,
                 ListColumn column, measure* levelsOf, RowSpan made, ColumnMemo* memo) {
    ColumnCells cells(view, x, a, ranking, column, levelsOf);
    cells.CheckMemo(memo);
    for (std::size_t k = made.first; k < std::min(made.last, ranking.order.size()); ++k)
        cells.Make(k, memo);
}

double ClampedBar(double length) {
    if (std::isnan(length)) return 0;
    return std::clamp<double>(length, -kLongestBar, kLongestBar);
}

int BarUnits(double length) {
    return static_cast<int>(std::trunc(ClampedBar(length)));
}

int ValueX(int x0, double value, double top) {
    return static_cast<int>(std::trunc(x0 + ClampedBar(kBarLength * value / top)));
}

TGraphic* AddFilled(CMavQZNView& view, TGraphic* shape, unsigned colour, bool outline) {
    view.SetFillColor(shape, colour);
    if (outline) view.SetLineColor(shape, colour);
    view.picture->Add(shape);
    return shape;
}

BarColours::BarColours(CMavQZNView& view)
    : bars(view.GetViewColor(u"Bars")), failed(view.GetViewColor(u"Failed cutoff bars")) {}

int PlainBarUnits(double u, double top) {
    return std::max(3, BarUnits(kBarLength * u / top));
}

int LongestPlainBar(const std::vector<double>& utilities, double top) {
    if (utilities.empty()) return 0;
    int longest = 0;
    if (!(top > 0)) { // no scale a bar grows with: every bar is measured
        for (double u : utilities)
            longest = std::max(longest, PlainBarUnits(u, top));
        return longest;
    }
    // A bar grows with its utility, and one that is no number is the shortest bar: the
    // highest utility has the longest.
    return PlainBarUnits(Highest(utilities, -std::numeric_limits<double>::infinity()), top);
}

int LongestBarMemo::Of(const AltRanking& ranking, double top) {
    if (ranking.mark == 0 || ranking.mark != mark_ || !SameBits({top}, {top_})) {
        longest_ = LongestPlainBar(ranking.utilities, top);
        mark_ = ranking.mark;
        top_ = top;
    }
    return longest_;
}

TGraphic* DrawPlainBar(CMavQZNView& view, int x0, int y, double u, double top, bool failed,
                       const BarColours* colours) {
    const int width = PlainBarUnits(u, top);
    TRectangle* bar = makerect(x0, y + 2, x0 + width, y + 20, 0, nullptr);
    bar->colorPenAndText = false;
    const BarColours own = colours ? *colours : BarColours(view);
    return AddFilled(view, bar, failed ? own.failed : own.bars, false);
}

int DrawUncertaintySpread(CMavQZNView& view, int x0, int y, double top, const qzvect& sorted) {
    const int n = sorted.GetItemsInContainer();
    if (n == 0) return x0;
    auto at = [&](double p) { return ValueX(x0, SimulatedPercentile(sorted, p), top); };
    AddLine(view, at(0.5), y, at(0.5), y + 22);
    AddLine(view, at(0.25), y + 6, at(0.25), y + 17);
    AddLine(view, at(0.75), y + 6, at(0.75), y + 17);
    const unsigned colour = view.GetViewColor(u"Range lines");
    for (double p : {0.95, 0.05}) {
        const int x = at(p);
        AddFilled(view, makeellipse(x - 3, y + 8, x + 3, y + 14, 0, nullptr), colour, true);
    }
    const int lowest = ValueX(x0, sorted.d(0), top);
    AddLine(view, lowest, y + 11, ValueX(x0, sorted.d(n - 1), top), y + 11, 2);
    return std::min(lowest - 3, x0);
}

int DrawGroupRange(CMavQZNView& view, int x0, int y, double top, double low, double high) {
    const int xl = ValueX(x0, low, top), xh = ValueX(x0, high, top);
    AddLine(view, xl, y, xl, y + 22);
    AddLine(view, xh, y, xh, y + 22);
    AddLine(view, xl, y + 11, xh, y + 11);
    return std::min({xl, xh, x0});
}

void KeepRightOfColumns(CMavQZNView& view, int first, int leftmost, int x0) {
    if (leftmost >= x0) return;
    const pxg::TGPoint delta(x0 - leftmost, 0);
    for (int i = first; i < view.picture->Count(); ++i)
        view.picture->At(i)->Offset(&delta);
}

int DrawFailedCutoffLegend(CMavQZNView& view, analysis& a, int y) {
    y += 50;
    AddFilled(view, makerect(25, y + 2, 75, y + 20, 0, nullptr),
              view.GetViewColor(u"Failed cutoff bars"), false);
    view.AddTextLabel(85, y, 20,
                      base::format(u"%s failed at least one cutoff", a.word(vocab::alternative)));
    return y;
}

} // namespace rankbars
