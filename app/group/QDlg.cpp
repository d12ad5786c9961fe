/*
 * Fills and reads back the two dialogs around a group question, working directly on the question
 * and its response record. Start in the first one takes over the benchmark, a changed text and the
 * scaling; the second sums up the answers, proposes a consensus and stores it on OK. Both check
 * the typed number before they store anything, so a refused entry or Cancel leaves the response
 * record as it was. AddQuestionDialogs has to run before either dialog opens, because the
 * constructors pass on only a template number.
 */
#include "app/group/QDlg.h"

#include <cmath>
#include <optional>

#include "app/group/grpinput.h"
#include "app/group/question.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/PropertyFields.h"
#include "base/format.h"
#include "model/prefs/grpnum.h"
#include "platform/core/Resources.h"
#include "platform/core/WinConst.h"

namespace {

// QDlg's controls.
constexpr int kQuestionText = 107;
constexpr int kMinimum = 125;
constexpr int kMaximum = 126;
// The three scaling ids must stay consecutive: CheckRadioButton clears the whole range from
// kScaleNone to kScaleHundred before it checks one.
constexpr int kScaleNone = 110;
constexpr int kScaleTen = 111;
constexpr int kScaleHundred = 112;
constexpr int kBenchmark = 101;
constexpr int kAggregation = 113;
constexpr int kBenchmarkChars = 18;

// QEndDlg's controls (107 and 113 as in QDlg).
constexpr int kConsensus = 111;
constexpr int kQDlgCount = 120;
constexpr int kSmallest = 125;
constexpr int kLargest = 126;
constexpr int kAggregate = 123;
constexpr int kDeviation = 124;
constexpr int kQDlgComments = 110;
constexpr int kConsensusChars = 78;

// With ES_WANTRETURN the Enter key starts a new line in these boxes instead of pressing the
// default button.
constexpr unsigned kTextBox = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;

// %g keeps six significant digits, so 2.3456789 shows as 2.34568. The text is therefore not the
// exact value, and the OnOK methods hand the stored number to ReadTypedNumber along with the text
// shown.
std::u16string numberText(double x) {
    return base::format(u"%g", x);
}

// Has to make the same choice as QEndDlg::OnInitDialog, which takes gmean() for method 1 and
// mean() for every other method.
const char16_t* aggregationName(const grpnum& r) {
    return r.aggmethod == 1 ? u"Geometric Mean" : u"Average";
}

// No analysis, or an analysis without an input device, counts as no keypad base, which makes QDlg
// lock the scaling at 1.
bool keypadBase(qznanalysis* a) {
    return a && a->grpsettings && a->grpsettings->isA() == grpid::fleetwood;
}

platform::DialogTemplate StartTemplate() {
    using platform::ControlKind;
    return {kQDlgTemplate,
            u"Structure Assessment Question",
            {
                {IDC_STATIC, ControlKind::Static, u"Question:"},
                {kQuestionText, ControlKind::Edit, {}, kTextBox},
                {IDC_STATIC, ControlKind::Static, u"Range:"},
                {IDC_STATIC, ControlKind::Static, u"Minimum - "},
                {kMinimum, ControlKind::Static},
                {IDC_STATIC, ControlKind::Static, u"Maximum - "},
                {kMaximum, ControlKind::Static},
                {IDC_STATIC, ControlKind::GroupBox, u"Response Scaling:"},
                {kScaleNone, ControlKind::RadioButton, u"None"},
                {kScaleTen, ControlKind::RadioButton, u"Divide by 10"},
                {kScaleHundred, ControlKind::RadioButton, u"Divide by 100"},
                {IDC_STATIC, ControlKind::Static, u"Benchmark:"},
                {kBenchmark, ControlKind::Edit},
                {IDC_STATIC, ControlKind::Static, u"Aggregate by: "},
                {kAggregation, ControlKind::Static, u"Average"},
                {IDOK, ControlKind::PushButton, u"Start", BS_DEFPUSHBUTTON},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
            }};
}

platform::DialogTemplate ResultsTemplate() {
    using platform::ControlKind;
    return {kQEndDlgTemplate,
            u"Assessment Question Results",
            {
                {IDC_STATIC, ControlKind::Static, u"Question:"},
                {kQuestionText, ControlKind::Edit, {}, kTextBox | WS_DISABLED},
                {IDC_STATIC, ControlKind::Static, u"Consensus:"},
                {kConsensus, ControlKind::Edit},
                {IDC_STATIC, ControlKind::GroupBox, u"Responses:"},
                {IDC_STATIC, ControlKind::Static, u"Number:"},
                {kQDlgCount, ControlKind::Static},
                {IDC_STATIC, ControlKind::Static, u"Minimum:"},
                {kSmallest, ControlKind::Static},
                {IDC_STATIC, ControlKind::Static, u"Maximum:"},
                {kLargest, ControlKind::Static},
                {IDC_STATIC, ControlKind::Static, u"Aggregated Response:"},
                {kAggregate, ControlKind::Static},
                {IDC_STATIC, ControlKind::Static, u"Std. Dev.:"},
                {kDeviation, ControlKind::Static},
                {IDC_STATIC, ControlKind::Static, u"Aggregated by: "},
                {kAggregation, ControlKind::Static, u"Average"},
                {IDC_STATIC, ControlKind::Static, u"Comments:"},
                {kQDlgComments, ControlKind::Edit, {}, kTextBox},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
                {QEndDlg::kRedo, ControlKind::PushButton, u"Redo"},
                {QEndDlg::kDelete, ControlKind::PushButton, u"Delete"},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
            }};
}

} // namespace

void AddQuestionDialogs() {
    platform::Resources().AddDialog(StartTemplate());
    platform::Resources().AddDialog(ResultsTemplate());
}

// ---- QDlg ----

QDlg::QDlg(CWnd* parent, question* asked) : QZDlg(kQDlgTemplate, parent), q_(asked) {}

// The question must already have its response record, which is used here without a null check.
bool QDlg::OnInitDialog() {
    grpnum& r = *q_->responses;
    SetDlgItemText(kQuestionText, q_->text.c_str());
    SetDlgItemText(kBenchmark, shownBenchmark(r).c_str());
    SetDlgItemText(kMinimum, numberText(q_->lowbound).c_str());
    SetDlgItemText(kMaximum, numberText(q_->highbound).c_str());
    if (keypadBase(analysis)) {
        // A scaling other than 1, 10 or 100 leaves all three buttons unchecked, and OnOK then
        // reads it as 1.
        const int id = q_->scaling == 1 ? kScaleNone : q_->scaling == 10 ? kScaleTen
                                                     : q_->scaling == 100 ? kScaleHundred : 0;
        if (id) CheckRadioButton(kScaleNone, kScaleHundred, id);
    } else {
        // Only the keypad base station's keypads send whole numbers that need scaling.
        q_->scaling = 1;
        CheckRadioButton(kScaleNone, kScaleHundred, kScaleNone);
        for (int id : {kScaleNone, kScaleTen, kScaleHundred})
            if (CWnd* radio = GetDlgItem(id)) radio->EnableWindow(false);
    }
    // The template already says "Average", so only the geometric mean needs another text.
    if (r.aggmethod == 1) SetDlgItemText(kAggregation, aggregationName(r));
    return QZDlg::OnInitDialog();
}

// Both bounds belong to the range. With a range of 0 to 10, a benchmark of 10 is shown and one of
// 12 gives an empty box, which OnOK then takes as no benchmark.
std::u16string QDlg::shownBenchmark(const grpnum& r) const {
    const bool inRange = r.hasbench && r.benchmark >= q_->lowbound && r.benchmark <= q_->highbound;
    return inRange ? numberText(r.benchmark) : std::u16string();
}

void QDlg::OnOK() {
    grpnum& r = *q_->responses;
    // An empty benchmark box asks for none; text that is no number asks for nothing at all.
    const bool noBenchmark = editing::ReadField(*this, kBenchmark, kBenchmarkChars).empty();
    // An empty box keeps this -1, which still counts as a value, so the test below lets it
    // through; only refused text leaves b without one.
    std::optional<double> b = -1.0;
    if (!noBenchmark)
        b = editing::ReadTypedNumber(*this, kBenchmark, kBenchmarkChars, r.benchmark,
                                     shownBenchmark(r));
    if (!b) return;
    // A number outside the range is not refused: with 0 to 10, typing 15 closes the dialog with
    // hasbench false and the benchmark at -1.
    r.hasbench = !noBenchmark && *b >= q_->lowbound && *b <= q_->highbound;
    r.benchmark = r.hasbench ? *b : -1.0;
    const std::u16string typed = editing::ReadWholeField(*this, kQuestionText);
    // The question and its response record each hold the text, so both are changed together. An
    // emptied box keeps the old wording.
    if (!typed.empty() && typed != q_->text) {
        q_->settext(typed);
        r.setquestion(typed.c_str());
    }
    q_->scaling = IsDlgButtonChecked(kScaleHundred) ? 100 : IsDlgButtonChecked(kScaleTen) ? 10 : 1;
    EndDialog(IDOK);
}

// ---- QEndDlg ----

QEndDlg::QEndDlg(CWnd* parent, question* asked) : QZDlg(kQEndDlgTemplate, parent), q_(asked) {}

// The map is built on the first call and shared by all instances; commands it doesn't list fall to
// the base dialog's map.
const CommandMap& QEndDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(),
                       {M::On(kRedo, &QEndDlg::OnRedo), M::On(kDelete, &QEndDlg::OnDelete)});
    return map;
}

bool QEndDlg::OnInitDialog() {
    grpnum& r = *q_->responses;
    SetDlgItemText(kQuestionText, q_->text.c_str());
    if (CWnd* box = GetDlgItem(kQuestionText)) box->EnableWindow(false);
    SetDlgItemText(kQDlgComments, r.grpcomments.c_str());
    SetDlgItemText(kQDlgCount, base::format(u"%d", r.numresp()).c_str());
    SetDlgItemText(kSmallest, numberText(r.minval()).c_str());
    SetDlgItemText(kLargest, numberText(r.maxval()).c_str());
    // The aggregate stored by an earlier OK is read here only to be compared with the new one; the
    // record keeps it until the next OK.
    const bool hadAggregate = r.getass(grpnum::average);
    const double earlier = r.getv(grpnum::average);
    aggregate = r.aggmethod == 1 ? r.gmean() : r.mean();
    const bool changeConsensus = proposeAggregate(hadAggregate, earlier);
    SetDlgItemText(kAggregate, numberText(aggregate).c_str());
    // A record that was closed before offers its stored consensus again, unless the user asked for
    // the new aggregate. With a consensus of 5 and an average that went from 4 to 4.5, Yes
    // proposes 4.5, while No and Cancel propose 5. A record never closed gets the aggregate.
    const double proposal =
        r.wasread && !changeConsensus ? r.getv(grpnum::consensus) : aggregate;
    proposed_ = proposal;
    SetDlgItemText(kConsensus, numberText(proposal).c_str());
    SetDlgItemText(kDeviation, numberText(r.stddev()).c_str());
    SetDlgItemText(kAggregation, aggregationName(r));
    return QZDlg::OnInitDialog();
}

// The comparison is exact, so even a change too small for the six digits shown brings up the
// question. Without an earlier aggregate there is nothing to compare and nobody is asked.
bool QEndDlg::proposeAggregate(bool hadAggregate, double earlier) {
    if (!hadAggregate || earlier == aggregate) return false;
    return AskYesNoCancel(u"Average has changed.  Change consensus?") == IDYES;
}

void QEndDlg::OnOK() {
    grpnum& r = *q_->responses;
    // Nothing typed is no consensus: the dialog stays open on the proposal, and nothing is
    // stored until the user accepts a number.
    const std::optional<double> typed = editing::ReadTypedNumber(*this, kConsensus, kConsensusChars,
                                                                 proposed_, numberText(proposed_));
    if (!typed) return;
    double c = *typed;
    r.setcomments(editing::ReadWholeField(*this, kQDlgComments).c_str());
    // A pairwise consensus below 1 favours the second element: its ratio is the reciprocal.
    const double tested = q_->kind == qkind::pairwise && c > 0 && c < 1 ? 1.0 / c : c;
    // With bounds 1 to 9, a pairwise 0.25 is tested as 4 and stored as 0.25, while 0.05 is tested
    // as 20 and gives way to the aggregate. The aggregate itself is not tested.
    if (tested > q_->highbound || tested < q_->lowbound) {
        ShowError(u"Consensus value out of range.  Will use aggregated value.");
        c = aggregate;
    }
    r.set(c, grpnum::consensus);
    r.setass(true, grpnum::consensus);
    r.set(aggregate, grpnum::average);
    r.setass(true, grpnum::average);
    // From now on this record's results dialog starts from the stored consensus instead of the
    // aggregate.
    r.wasread = true;
    EndDialog(IDOK);
}

void QEndDlg::OnRedo() {
    EndDialog(kRedo);
}

// Only the exit code reports the choice; the record is not touched here. Any answer but Yes leaves
// the dialog open.
void QEndDlg::OnDelete() {
    if (AskYesNoCancel(u"Replace group assessment with consensus?") == IDYES) EndDialog(kDelete);
}
