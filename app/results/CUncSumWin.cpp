/*
 * Simulates the alternatives on one member and shows the mean, deviation, median, extremes and
 * percentiles of each as a table or as tab-separated text. ComputeStatistics produces the sorted
 * rows for both forms; BuildPicture passes them to DrawRows, while GetTextLines runs the
 * statistics again for itself. DrawRows keeps the rows in rows_, measures them all, and makes
 * labels for those in the window. The others are made from rows_ as BuildArea or CompletePicture
 * calls for them, so rows_, headerY_ and figuresX_ must stay unchanged as long as later_ has rows
 * waiting.
 */
#include "app/results/CUncSumWin.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

#include "app/resources/ResourceIds.h"
#include "app/results/SimulationRun.h"
#include "app/results/UncSumDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TMathRect.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/member.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

namespace {

constexpr int kTitleHeight = 25;
constexpr int kUncSumWinTextHeight = 20;
constexpr int kUncSumWinColumnStep = 100;
constexpr int kRowStep = 25;
constexpr std::size_t kLineLimit = 334; // a 335-character line buffer
const char16_t* const kHeaders[7] = {u"Mean", u"Std. Dev.", u"Median", u"Min.",
                                     u"5%P",  u"95%P",      u"Max."};

std::u16string Limited(std::u16string text) {
    // Longer text is cut to its first 334 UTF-16 units. This applies to the text lines; the labels
    // of the picture are not cut.
    if (text.size() > kLineLimit) text.resize(kLineLimit);
    return text;
}

} // namespace

CUncSumWin::CUncSumWin() {
    viewId = kTemplate;
    optionsDialogId = UncSumDlg::kTemplate;
    textOutput = true;
    sortKind = SORT_KIND_ONE_KEY;
    rowKind = columnKind = cid::alter;
    // Starts from the analysis's own sort of alternatives, or by ascending name when no analysis
    // is open.
    sortKey1 = theAnalysis ? theAnalysis->asortkey : IDC_SORT_NAME;
    sortDir1 = theAnalysis ? theAnalysis->asortorder : IDC_SORT_ASCENDING;
}

bool CUncSumWin::ApplyOptions() {
    auto* dialog = theMainFrame ? dynamic_cast<UncSumDlg*>(theMainFrame->nextViewDialog) : nullptr;
    // Without its own dialog the window keeps its member and settings. On a first opening shownOn
    // may then still be null, and BuildPicture draws nothing.
    if (!dialog) return false;
    shownOn = dialog->chosenMember;
    showUtilities = dialog->showUtilities;
    title = MakeTitle();
    if (frameWindow) frameWindow->SetWindowText(title);
    return true;
}

std::u16string CUncSumWin::MakeTitle() {
    return base::format(u"Uncertainty Summary for %s", shownOn ? shownOn->longname() : u"");
}

CDialog* CUncSumWin::CreateOptionsDialog() {
    return new UncSumDlg(this);
}

void CUncSumWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    ApplyOptions();
    CWaitCursor wait;
    BuildPicture();
}

void CUncSumWin::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    shown.Add(shownOn);
}

// A utility on the analysis's scale; a spread (the deviation) is scaled without the low end
// added.
std::u16string CUncSumWin::Figure(double value, bool spread) const {
    if (!showUtilities) return base::format(u"%g", value);
    analysis* a = analysisShown;
    double span = a->uscalehigh - a->uscalelow;
    // Takes off beforehand the low end that the scaling adds. On a scale from 20 to 100 the span
    // is 80, and a deviation of 0.1 becomes 0.1 - 20 / 80 = -0.15; then 20 + 80 * -0.15 = 8, which
    // is 0.1 of the span. A zero span gives 0 instead of a division by zero.
    if (spread) value = span != 0 ? value - a->uscalelow / span : 0.0;
    return UtilityText(value, a);
}

// Returns false with rows empty when there is nothing to show. The note is filled in for a
// cancelled or failed simulation, but left as it was when the analysis or the member is missing.
bool CUncSumWin::ComputeStatistics(std::vector<Row>& rows, std::u16string& note) {
    rows.clear();
    if (!analysisShown || !shownOn) return false;
    std::unique_ptr<qzint> order(
        setsort(analysisShown, shownOn, sortlist::alternatives, sortKey1, sortDir1));
    std::vector<alter*> alternatives;
    // If setsort gives no order, the list stays empty and so does the table.
    for (int k = 0; order && k < order->GetItemsInContainer(); ++k)
        alternatives.push_back(analysisShown->a(order->i(k)));
    SimulationOutcome run = SimulateAlternatives(*analysisShown, shownOn, showUtilities,
                                                 alternatives, TrialsKept::statistics);
    if (!run.completed) {
        note = run.cancelled ? u"The simulation was cancelled; no figures are shown."
                             : base::format(u"The simulation failed. %s", run.error);
        return false;
    }
    for (std::size_t k = 0; k < alternatives.size(); ++k) {
        // The outcomes are matched by position with the alternatives handed to the simulation, so
        // both lists must keep the same order.
        const AlternativeSimulation& sim = run.alternatives[k];
        Row row;
        row.alternative = alternatives[k];
        row.uncertain = sim.uncertain;
        if (!sim.uncertain) {
            row.certain = Figure(sim.certain, false);
        } else {
            const UncertaintyStatistics& s = sim.statistics;
            // The order must match kHeaders and the heading in GetTextLines. The deviation has to
            // stay at index 1, since the loop below scales that one as a spread.
            const double values[7] = {s.mean, s.deviation, s.median, s.minimum,
                                      s.p5,   s.p95,       s.maximum};
            for (int c = 0; c < 7; ++c)
                row.figures[c] = Figure(values[c], c == 1);
        }
        rows.push_back(std::move(row));
    }
    return true;
}

void CUncSumWin::BuildPicture() {
    if (!analysisShown || !shownOn) return;
    // A set rebuild flag spares the weights one recalculation; it is cleared at once, so the next
    // build calculates them again.
    if (!rebuild) {
        if (tradeset* set = ViewPrefSet()) set->calcws();
    }
    rebuild = false;
    analysis* a = analysisShown;
    std::u16string term = a->word(showUtilities ? vocab::utility : vocab::level);
    AddTextLabel(50, 50, kTitleHeight,
                 base::format(u"%s uncertainty summary for %s", term, shownOn->longname()),
                 shownOn);
    int headerY = 100;
    if (!showUtilities) {
        AddTextLabel(50, 75, kTitleHeight,
                     base::format(u"(%s)", shownOn->getunits() ? shownOn->getunits() : u""));
        // Levels get an extra line for their units, which pushes the header and all rows down by
        // 25.
        headerY = 125;
    }
    std::vector<Row> rows;
    std::u16string note;
    int lastY = headerY + 5;
    if (ComputeStatistics(rows, note))
        lastY = DrawRows(std::move(rows), headerY);
    else
        AddTextLabel(50, headerY + 30, kUncSumWinTextHeight, note);
    // The caption is added before the picture is aligned and sized, so that it counts in both.
    AddPrefSetCaption(lastY + 50, 50);
    AlignPictureLeft();
    SizeToPicture(0);
}

// The sizes the rows' labels take, as their CalcCorner measures them, each text measured once.
class CUncSumWin::TextSizes {
public:
    explicit TextSizes(CMavQZNView& view) {
        // The rows' font, from a label of their look that is not kept.
        view.AddTextLabel(0, 0, kUncSumWinTextHeight, u"", nullptr, &sample_);
        font_.emplace(*static_cast<pxg::TLabel*>(sample_.At(0))->GetTextPen(), view.space.get(),
                      view.port.get());
    }
    pxg::TGPoint operator()(std::u16string_view text) {
        // Only the text before an embedded null character is measured; with none, find gives npos
        // and substr keeps everything.
        text = text.substr(0, text.find(u'\0'));
        auto known = sizes_.find(std::u16string(text));
        if (known == sizes_.end())
            known = sizes_.emplace(std::u16string(text), font_->SizeOf(text)).first;
        return known->second;
    }

private:
    // Declared before font_ so that it is destroyed after it: font_ is built from the pen of the
    // label held here.
    pxg::TPicture sample_{1};
    std::optional<pxg::TLabelMeasure> font_;
    std::unordered_map<std::u16string, pxg::TGPoint> sizes_;
};

int CUncSumWin::RowY(std::size_t k) const {
    // With the header at 100 the first row is at 130 and the third at 180.
    return headerY_ + 30 + kRowStep * static_cast<int>(k);
}

// The name column, then the seven figures 100 apart from 50 right of its widest name; the
// last row's y. Every name and figure is measured, for the figures' place and the scroll
// sizes; only the rows in the window get labels.
int CUncSumWin::DrawRows(std::vector<Row> rows, int headerY) {
    rows_ = std::move(rows);
    // Must come before the next line, because RowY(0) reads headerY_.
    headerY_ = headerY;
    later_ = LaterRows(RowY(0), kRowStep);
    pxg::TLabel* head =
        AddTextLabel(50, headerY, kUncSumWinTextHeight, analysisShown->word(vocab::alternative));
    // The header is measured at once, as its right edge counts with the names in placing the
    // figures.
    head->CalcCorner(space.get(), port.get());
    int right = static_cast<int>(head->Corner().x);
    TextSizes sizes(*this);
    for (const Row& row : rows_)
        right = std::max(right, 50 + static_cast<int>(sizes(row.alternative->name()).x));
    // If the widest name is 120, right is 50 + 120 = 170, the means start at 220 and the maxima at
    // 220 + 600 = 820.
    figuresX_ = right + 50;
    for (int c = 0; c < 7; ++c)
        AddTextLabel(figuresX_ + kUncSumWinColumnStep * c, headerY, kUncSumWinTextHeight,
                     kHeaders[c]);
    const rankbars::RowSpan made = later_.InWindow(*this);
    CPoint corner;
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        if (made.Holds(k)) {
            AddRow(k, false);
            continue;
        }
        // A row without labels is invisible to the picture's own bounds, so its corner is worked
        // out from text sizes and given to later_.
        const CPoint far = RowCorner(k, sizes);
        corner = CPoint(std::max(corner.x, far.x), std::max(corner.y, far.y));
    }
    // Comes after the rows in the window are added, because the picture's count is passed along
    // with them.
    later_.Note(*this, rows_.size(), made, picture->Count(), corner);
    return rows_.empty() ? headerY + 5 : RowY(rows_.size() - 1);
}

void CUncSumWin::AddRow(std::size_t k, bool sized) {
    const Row& row = rows_[k];
    const int y = RowY(k);
    std::vector<pxg::TLabel*> made{
        AddTextLabel(50, y, kUncSumWinTextHeight, row.alternative->name(), row.alternative)};
    if (!row.uncertain) {
        made.push_back(AddTextLabel(figuresX_, y, kUncSumWinTextHeight, row.certain));
        made.push_back(AddTextLabel(figuresX_ + kUncSumWinColumnStep, y, kUncSumWinTextHeight,
                                    u"No uncertainties"));
    } else {
        for (int c = 0; c < 7; ++c)
            made.push_back(AddTextLabel(figuresX_ + kUncSumWinColumnStep * c, y,
                                        kUncSumWinTextHeight, row.figures[c]));
    }
    // Those of the build are measured with the whole picture when it is aligned.
    if (sized)
        for (pxg::TLabel* label : made)
            label->CalcCorner(space.get(), port.get());
}

// Must use the same texts and x positions as AddRow; otherwise the scroll sizes would not fit the
// labels made later.
CPoint CUncSumWin::RowCorner(std::size_t k, TextSizes& sizes) const {
    const Row& row = rows_[k];
    const int y = RowY(k);
    CPoint corner(50 + sizes(row.alternative->name()).x, y + sizes(row.alternative->name()).y);
    auto reach = [&](int x, std::u16string_view text) {
        const pxg::TGPoint size = sizes(text);
        corner = CPoint(std::max<int>(corner.x, x + size.x), std::max<int>(corner.y, y + size.y));
    };
    if (!row.uncertain) {
        reach(figuresX_, row.certain);
        reach(figuresX_ + kUncSumWinColumnStep, u"No uncertainties");
    } else {
        for (int c = 0; c < 7; ++c)
            reach(figuresX_ + kUncSumWinColumnStep * c, row.figures[c]);
    }
    return corner;
}

void CUncSumWin::AddRows(rankbars::RowSpan rows) {
    // The span is not cut to rows_ here: the runs come from later_, which was told the number of
    // rows in DrawRows.
    for (std::size_t k = rows.first; k < rows.last; ++k)
        AddRow(k, true);
}

void CUncSumWin::BuildArea(const pxg::TMathRect& area) {
    later_.AddMissing(*this, later_.Between(area.Top(), area.Bottom()),
                      [this](rankbars::RowSpan rows) { AddRows(rows); });
}

void CUncSumWin::CompletePicture() {
    // The default span asks for every row still waiting.
    later_.AddMissing(*this, {}, [this](rankbars::RowSpan rows) { AddRows(rows); });
    later_.Clear();
}

void CUncSumWin::FreePictures() {
    CMavQZNView::FreePictures();
    later_.Clear();
    // The rows go together with later_, since a row still waiting could not be made without its
    // entry here.
    rows_.clear();
}

strvect* CUncSumWin::GetTextLines() {
    auto* lines = new strvect;
    // The caller gets an empty list here, not null.
    if (!analysisShown || !shownOn) return lines;
    analysis* a = analysisShown;
    std::u16string term = a->word(showUtilities ? vocab::utility : vocab::level);
    lines->add(
        Limited(base::format(u"%s uncertainty summary for %s", term, shownOn->longname())).c_str());
    lines->add(u"");
    lines->add(
        Limited(a->word(vocab::alternative) + u"\tMean\tStd. Dev.\tMedian\tMin.\t5%P\t95%P\tMax.")
            .c_str());
    std::vector<Row> rows;
    std::u16string note;
    // After a failure rows is empty, so the note stands alone under the heading.
    if (!ComputeStatistics(rows, note)) lines->add(note.c_str());
    for (const Row& row : rows) {
        std::u16string line = row.alternative->name();
        if (!row.uncertain) {
            // A certain alternative fills two fields after its name instead of seven, like the two
            // labels AddRow gives it.
            line += u"\t" + row.certain + u"\tNo Uncertainties";
        } else {
            for (const std::u16string& figure : row.figures)
                line += u"\t" + figure;
        }
        lines->add(Limited(std::move(line)).c_str());
    }
    AddPrefSetCaption(0, 0, lines);
    return lines;
}
