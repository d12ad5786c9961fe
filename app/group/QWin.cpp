/*
 * Shows one group question while its answers come in: the texts, a scale with a bar for each
 * distinct answer, the counts and whatever the input device places. BuildPicture lays everything
 * out from top to bottom and fixes scaleY and scaleLeft, on which the bars depend. Typed answers
 * pass through UpdateActiveEdit to the question's record(); UpdateResponse changes the sorted list
 * of values and redraws the bars from it. The question belongs to the main frame and the device to
 * the analysis, so both are looked up at each use and may be missing. Closing the window releases
 * the device and notifies the asking view.
 */
#include "app/group/QWin.h"

#include <algorithm>
#include <cmath>

#include "app/group/grpinput.h"
#include "app/group/question.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/QZEdit.h"
#include "app/shell/QuestionKinds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/WeakView.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/trade.h"
#include "platform/core/CDC.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Cursors.h"

namespace {

WeakView theOpenWindow;

// Colour numbers of scheme 3.
constexpr int kScaleColour = 11;
// The first element's half of the ratio scale and its bars share one colour and the second's half
// has the other; the bars on a number line use the first.
constexpr int kFirstColour = 9;
constexpr int kSecondColour = 1;
constexpr int kCentreColour = 0;
// The texts are centred over the number line, which runs from 100 to 700. The ratio scale is just
// as wide but starts where its left labels end.
constexpr int kCentreX = 400;
constexpr int kScaleWidth = 600;

mavgrpinput* device() {
    return theAnalysis ? theAnalysis->grpsettings : nullptr;
}

int deviceId() {
    mavgrpinput* d = device();
    return d ? d->isA() : 0;
}

std::u16string g(double x) {
    return base::format(u"%g", x);
}

constexpr const char16_t* kRatioGuide[] = {
    u"1 - Equal Importance: Two activities contribute equally to the objective.",
    u"3 - Moderate Importance: Experience and judgement slightly favor one activity over "
    u"another.",
    u"5 - Essential or Strong Importance: Experience and judgement strongly favor one activity "
    u"over another.",
    u"7 - Demonstrated Importance: An activity is strongly favored and its dominance is "
    u"demonstrated in practice.",
    u"9 - Extreme Importance: The evidence favoring one activity over another is of the highest "
    u"possible order of affirmation.",
};

} // namespace

QWin::QWin() {
    viewId = kQWinTemplate;
    title = u"Group question assessment";
}

QWin::~QWin() = default;

QWin* QWin::OpenWindow() {
    return dynamic_cast<QWin*>(theOpenWindow.Get());
}

// Null when the main frame holds no question or one of another class. The drawing helpers that use
// the result unchecked rely on BuildPicture having tested it first.
question* QWin::current() const {
    GroupQuestion* q = theMainFrame ? theMainFrame->groupQuestion.get() : nullptr;
    return dynamic_cast<question*>(q);
}

AskedQuestion* QWin::Question() {
    return current();
}

// Respondent 0 sits at position 2 of the record, hence the offset.
std::u16string QWin::AnswerText() const {
    question* q = current();
    return q ? AnswerBoxText(*q, editMember + 2) : u"none";
}

int QWin::QuestionKind() const {
    question* q = current();
    return q ? q->kind : 0;
}

// The commands that begin a group question, change the method or assign devices stay disabled
// while this window is in use, as they would alter what the open question relies on.
const CommandMap& QWin::GetCommandMap() const {
    using M = CommandMap;
    static const M map(CQZNAssess::GetCommandMap(),
                       {
                           M::On(ID_END_GROUP, &QWin::OnEndGroupAssessment),
                           M::On(ID_GET_COMMENTS, &QWin::OnGetComments),
                           M::OnUpdate(ID_BEGIN_GROUP, &QWin::OnUpdateDisabled),
                           M::OnUpdate(ID_GROUP_INPUT_METHOD, &QWin::OnUpdateDisabled),
                           M::OnUpdate(ID_ASSIGN_DEVICES, &QWin::OnUpdateDisabled),
                           M::OnUpdate(ID_SUF_DONE, &QWin::OnUpdateDisabled),
                       });
    return map;
}

// ---- opening and building ----

void QWin::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    values.clear();
    responsesLabel = nullptr;
    commentsLabel = nullptr;
    tradeoffText.clear();
    question* q = current();
    // Has to be settled before BuildPicture, which picks the scale, the instructions and the guide
    // by it.
    pairwise = q && q->kind == qkind::pairwise;
    theOpenWindow = WeakView(this);
    title = u"Group question assessment";
    CWaitCursor wait;
    controlsPlaced = false;
    BuildPicture();
    SizeToPicture();
}

void QWin::BuildPicture() {
    question* q = current();
    // Without a question the device has nothing to collect for: it lets go of the labels it
    // placed here before they are freed, so a later poll writes to none of them.
    if (!q)
        if (mavgrpinput* d = device()) d->endass();
    CQZNAssess::FreePictures();
    responsesLabel = nullptr;
    commentsLabel = nullptr;
    if (!q) return;
    int y = drawTexts(*q, 25);
    y += 125;
    scaleY = y;
    if (pairwise)
        DrawRatioScale(y);
    else
        DrawNumberLine(y);
    y += 75;
    // The values come from the record rather than from the previous drawing, so a rebuild in the
    // middle of a question shows the answers already given. The marks need them, as well as the
    // scale position set above.
    refillValues();
    DrawResponseMarks();
    responsesLabel = CMavQZNView::AddTextLabel(
        50, y, 20, base::format(u"Responses = %d", q->responses->numresp()));
    responsesLabel->SetColorNum(kScaleColour, 3, 2, false, 0);
    mavgrpinput* d = device();
    if (d && d->commentsok()) {
        y += 25;
        commentsLabel = CMavQZNView::AddTextLabel(50, y, 20, u"Comments = 0");
        commentsLabel->SetColorNum(kScaleColour, 3, 2, false, 0);
    }
    y = drawLabelList(*q, y);
    // The device puts its own labels or boxes below the texts and returns the y where they end, so
    // the guide can follow under them.
    if (d) y = d->beginass(this, y + 80);
    if (pairwise) drawPairwiseGuide(y + 50);
    ShiftControls();
}

// The question, its range, the scaling and pairwise instructions, the tradeoff line and the
// comments button; the y at which the scale's space starts.
int QWin::drawTexts(question& q, int y) {
    addCentred(kCentreX, y, 30, q.text);
    y += 35;
    addCentred(kCentreX, y, 25,
               base::format(u"Your entry should be between %g and %g", q.lowbound, q.highbound));
    if (q.scaling > 1) {
        y += 30;
        addCentred(kCentreX, y, 25, base::format(u"Your response will be divided by %d", q.scaling));
    }
    // On every device but network entry, the respondent first enters which element is favoured and
    // then the ratio.
    if (pairwise && deviceId() != grpid::networkentry) {
        y += 30;
        addCentred(kCentreX, y, 20,
                   base::format(u"Respond 1 to select %s. 2 to select %s", q.name1, q.name2));
        y += 25;
        addCentred(kCentreX, y, 20, u"Then enter the importance ratio");
    }
    y += 30;
    if (q.tradeoff) y = drawTradeoffLine(q, y);
    if (deviceId() == grpid::replyps) {
        // The button is 110 wide, so a left edge of 345 centres it on 400. Its height of 40 and a
        // gap of 10 give the 50 added below.
        commentsButtonTop = y + 35;
        commentsButtonLeft = 345;
        AddTextButton(0, commentsButtonLeft, commentsButtonTop, 110, 40, ID_GET_COMMENTS,
                      u"Get Comments", 0, true);
        y = commentsButtonTop + 50;
    }
    return y;
}

// The level being asked for appears as a question mark. For kind tradeA2 with levels 10, 20 and 5
// the line ends in "A: ( 10 , ? ) , B: ( 20 , 5 )". A missing member gives an empty name.
int QWin::drawTradeoffLine(question& q, int y) {
    trade& t = *q.tradeoff;
    const std::u16string first = t.mem1 ? t.mem1->longname() : u"";
    const std::u16string second = t.mem2 ? t.mem2->longname() : u"";
    std::u16string line = base::format(u"Tradeoff = (%s , %s) A: ", first, second);
    line += q.kind == qkind::tradeA1 ? u"( ? ," : base::format(u"( %g ,", t.levA1);
    line += q.kind == qkind::tradeA2 ? u" ? )" : base::format(u" %g )", t.levA2);
    line += q.kind == qkind::tradeB1 ? u" , B: ( ? ," : base::format(u" , B: ( %g ,", t.levB1);
    line += q.kind == qkind::tradeB2 ? u" ? )" : base::format(u" %g )", t.levB2);
    addCentred(kCentreX, y, 20, line);
    tradeoffText = line;
    return y + 30;
}

// Only a level question on a labelled measure gets this list; otherwise y comes back unchanged.
// Numbering starts at 1, so the label at index 0 is shown as "1 = ...".
int QWin::drawLabelList(question& q, int y) {
    auto* m = q.kind == qkind::matrixLevel && q.lev ? dynamic_cast<measure*>(q.lev->owner)
                                                     : nullptr;
    if (!m || !m->labelled || !m->labels) return y;
    y += 50;
    for (int i = 0; i < m->labels->GetItemsInContainer(); ++i) {
        CMavQZNView::AddTextLabel(50, y, 20, base::format(u"%d = %s", i + 1, m->labels->str(i)));
        y += 25;
    }
    return y;
}

void QWin::drawPairwiseGuide(int y) {
    for (const char16_t* line : kRatioGuide) {
        CMavQZNView::AddTextLabel(50, y, 20, line);
        y += 25;
    }
}

// ---- the scales and the bars ----

void QWin::addLine(int x1, int y1, int x2, int y2, int colour) {
    pxg::TLine* line = pxg::makeline(x1, y1, x2, y2, 0);
    line->SetColorNum(colour, 3, 2, false, 0);
    picture->Add(line);
}

// Bars go into the overlay, not the main picture, so that DrawResponseMarks can free them all on
// each answer without losing the scale and the texts.
void QWin::addBar(int left, int top, int right, int bottom, int colour) {
    pxg::TRectangle* bar = pxg::makerect(left, top, right, bottom, 0, nullptr);
    bar->SetColorNum(colour, 3, 2, false, 0);
    overlay->Add(bar);
}

// A negative colour leaves the label in the colour it was created with.
pxg::TLabel* QWin::addCentred(int x, int y, int size, std::u16string_view text, int colour) {
    pxg::TLabel* label = AddAlignedLabel(x, y, size, text, 6);
    if (colour >= 0) label->SetColorNum(colour, 3, 2, false, 0);
    return label;
}

// The scale is mirrored: the low bound stands in the middle at d + 325 and the high bound at both
// ends, with the first element favoured to the left and the second to the right.
void QWin::DrawRatioScale(int y) {
    question* q = current();
    pxg::TLabel* name = CMavQZNView::AddTextLabel(50, y - 20, 20, q->name1);
    pxg::TLabel* more = CMavQZNView::AddTextLabel(50, y + 5, 20, u"more important");
    // Measured, so that the scale starts right of the texts rather than over them.
    for (pxg::TLabel* l : {name, more}) {
        l->SetColorNum(kFirstColour, 3, 2, false, 0);
        l->CalcCorner(space.get(), port.get());
    }
    const int d = std::max(name->Right(), more->Right());
    scaleLeft = d + 25;
    addLine(d + 25, y, d + 625, y, kScaleColour);
    addLine(d + 25, y - 25, d + 25, y + 25, kScaleColour);
    addLine(d + 625, y - 25, d + 625, y + 25, kScaleColour);
    addLine(d + 325, y - 25, d + 325, y + 25, kCentreColour);
    // The fourth tick falls on the centre line. With bounds 1 to 9 each half spans 8 units in 300,
    // so a step of 75 is 2 units and the ticks read 7, 5, 3, 1, 3, 5, 7.
    for (int i = 1; i <= 7; ++i) addLine(d + 25 + 75 * i, y - 15, d + 25 + 75 * i, y + 15, kScaleColour);
    addCentred(d + 25, y + 25, 20, g(q->highbound), kFirstColour);
    addCentred(d + 625, y + 25, 20, g(q->highbound), kSecondColour);
    addCentred(d + 325, y + 25, 20, g(q->lowbound), kCentreColour);
    CMavQZNView::AddTextLabel(d + 650, y - 20, 20, q->name2)->SetColorNum(kSecondColour, 3, 2, false, 0);
    CMavQZNView::AddTextLabel(d + 650, y + 5, 20, u"more important")
        ->SetColorNum(kSecondColour, 3, 2, false, 0);
    // The ticks stand for 3, 5 and 7 only with these bounds; any other range keeps them
    // unnumbered.
    if (q->lowbound != 1 || q->highbound != 9) return;
    const struct { const char16_t* text; int first, second; } steps[] = {
        {u"7", 100, 550}, {u"5", 175, 475}, {u"3", 250, 400}};
    for (const auto& s : steps) {
        addCentred(d + s.first, y + 25, 20, s.text, kFirstColour);
        addCentred(d + s.second, y + 25, 20, s.text, kSecondColour);
    }
}

void QWin::DrawNumberLine(int y) {
    question* q = current();
    scaleLeft = 100;
    addLine(100, y, 700, y, kScaleColour);
    addLine(100, y - 25, 100, y + 25, kScaleColour);
    addLine(700, y - 25, 700, y + 25, kScaleColour);
    addCentred(100, y + 25, 20, g(q->lowbound), kScaleColour);
    addCentred(700, y + 25, 20, g(q->highbound), kScaleColour);
}

// Starts at the first respondent, so that the record's other slots, such as the consensus, don't
// count as answers. Sorting puts equal answers side by side, which the run counting in
// DrawResponseMarks needs.
void QWin::refillValues() {
    values.clear();
    grpnum& r = *current()->responses;
    for (int s = grpnum::firstrespondent; s < r.getsize(); ++s)
        if (r.getass(s)) values.push_back(r.getv(s));
    std::sort(values.begin(), values.end());
}

void QWin::DrawResponseMarks() {
    overlay->FreeAll();
    question* q = current();
    if (!q) return;
    // Starting at 1 keeps the division below valid when there are no answers yet.
    int most = 1;
    for (std::size_t i = 0; i < values.size();) {
        std::size_t j = i;
        while (j < values.size() && values[j] == values[i]) ++j;
        most = std::max(most, static_cast<int>(j - i));
        i = j;
    }
    // The most frequent answer gets the tallest bar, at most 100 high. For 3, 3 and 5 the unit is
    // 50, so the bar at 3 is 100 high and the one at 5 is 50.
    const int unit = 100 / most;
    const double lo = q->lowbound, hi = q->highbound;
    grpnum& r = *q->responses;
    // The benchmark hangs below the line while the answers rise above it, so neither hides the
    // other. The ratio scale shows none.
    if (!pairwise && r.hasbench) {
        const int x = static_cast<int>(kScaleWidth * rangepct(r.benchmark, lo, hi) + scaleLeft);
        addBar(x - 2, scaleY, x + 2, scaleY + 25, kScaleColour);
    }
    for (std::size_t i = 0; i < values.size();) {
        std::size_t j = i;
        while (j < values.size() && values[j] == values[i]) ++j;
        double v = values[i];
        int x, colour = kFirstColour;
        if (!pairwise) {
            x = static_cast<int>(kScaleWidth * rangepct(v, lo, hi) + scaleLeft);
        } else if (v < 1) {
            // A value below 1 favours the second element: 0.25 is turned into 4 and placed in the
            // right half. Values from 1 up are mirrored into the left half, where 1 lies at the
            // centre and the high bound at the left end.
            v = 1 / v;
            x = static_cast<int>(300 * rangepct(v, lo, hi) + scaleLeft + 300);
            colour = kSecondColour;
        } else {
            x = static_cast<int>((1 - rangepct(v, lo, hi)) * 300 + scaleLeft);
        }
        addBar(x - 2, scaleY - unit * static_cast<int>(j - i), x + 2, scaleY, colour);
        i = j;
    }
    // The band covers the tallest bar, 100 above the line, and the benchmark, 25 below it, with 5
    // to spare on each side.
    invalidateBand(scaleY - 105, scaleY + 30);
}

// Only the rows that changed are painted again: a full repaint of a window with hundreds of
// respondent boxes would cost more than the answer itself.
void QWin::invalidateBand(int top, int bottom) {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint a(0, top), b(0, bottom);
    dc.LPtoDP(&a);
    dc.LPtoDP(&b);
    CRect band;
    GetClientRect(&band);
    // Which of the two converted edges is the upper one depends on the mapping mode, so they are
    // ordered here. Two extra pixels on each side absorb rounding.
    band.top = std::min(a.y, b.y) - 2;
    band.bottom = std::max(a.y, b.y) + 2;
    InvalidateRect(&band, true);
}

// ---- answers ----

void QWin::UpdateResponse(double value, double old, bool wasAssessed, bool first, bool none) {
    // The old value must be passed as it was stored, reciprocal included, because the search
    // compares exactly. One that isn't found removes nothing.
    if (wasAssessed) {
        auto at = std::find(values.begin(), values.end(), old);
        if (at != values.end()) values.erase(at);
    }
    if (!none) {
        // An answer for the second element is kept as its reciprocal: 4 with first false becomes
        // 0.25. Inserting at the upper bound keeps the list sorted without another sort.
        const double stored = first ? value : 1.0 / value;
        values.insert(std::upper_bound(values.begin(), values.end(), stored), stored);
    }
    DrawResponseMarks();
    if (responsesLabel) {
        responsesLabel->SetText(
            base::format(u"Responses = %d", static_cast<int>(values.size())).c_str());
        invalidateBand(responsesLabel->Top() - 5, responsesLabel->Top() + 30);
    }
}

void QWin::UpdateActiveEdit() {
    mavgrpinput* d = device();
    question* q = current();
    // The box being taken is the active one; the answer is filed under its member's place.
    if (auto* box = dynamic_cast<WtEdit*>(activeEdit); box && d && d->FindEdit(box) >= 0)
        editMember = d->FindEdit(box);
    WtEdit* edit = d && q ? d->getedit(editMember) : nullptr;
    if (!edit) return;
    char16_t buffer[255] = {};
    edit->GetWindowText(buffer, 255);
    edit->TrimLineBreaks(buffer, 255);
    const std::u16string text(buffer);
    // The word "none" withdraws the member's answer: the last argument tells record() that there
    // is no value.
    if (text == u"none") {
        q->record(edit->value, editMember, true, true);
        return;
    }
    // A box emptied or holding no number records nothing: the box's own check has shown the
    // data-entry message, and the box shows the member's answer, or "none", again.
    if (!EnteredNumber(pairwise && !text.empty() ? std::u16string_view(text).substr(1)
                                                 : std::u16string_view(text))) {
        edit->SetText(AnswerText().c_str());
        return;
    }
    bool first = true;
    bool rejected = false;
    if (pairwise) {
        // The first character names the favoured element and the rest is the ratio, so "24" means
        // the second element by 4. Any other first character is rejected.
        const char16_t side = text.empty() ? u'\0' : text[0];
        first = side == u'1';
        rejected = side != u'1' && side != u'2';
    }
    if (!rejected) {
        // Scaling matters only for this test; record() gets the unscaled number. With scaling 10
        // and a range of 0 to 10, an 85 is tested as 8.5 and handed on as 85. The negated form
        // also rejects a value that is not a number.
        const double v = edit->value / q->scaling;
        rejected = !(v >= q->lowbound && v <= q->highbound);
    }
    if (rejected)
        edit->SetText(g(edit->value).c_str());
    else
        q->record(edit->value, editMember, first, false);
}

// ---- controls ----

void QWin::ShiftControls() {
    AlignPictureLeft();
    // Bars are placed from scaleLeft at every new answer, so it has to follow the drawing's shift,
    // or they would miss the scale. Each rebuild sets it afresh, so shifts don't add up.
    scaleLeft += horizontalShift;
    controlsPlaced = false;
}

void QWin::PositionControls(CDC* dc) {
    // The drawing may have moved right for a wide text; the boxes stay where they were put.
    const int shift = horizontalShift;
    // The shift is hidden from the base class only while it places the controls, then restored for
    // the drawing.
    horizontalShift = 0;
    CQZNAssess::PositionControls(dc);
    horizontalShift = shift;
}

// ---- closing ----

void QWin::OnDestroy() {
    CQZNAssess::OnDestroy();
    if (mavgrpinput* d = device()) d->endass();
    // The message is posted, not sent, so the asking view acts on it after this handler has
    // returned. The question drops its pointer to this window last.
    question* q = current();
    // The asking view may have closed meanwhile: then nobody is told.
    if (CView* owner = q ? q->Owner() : nullptr) owner->PostMessage(WM_COMMAND, ID_END_GROUP);
    if (q) q->SetWindow(nullptr);
}

void QWin::OnEndGroupAssessment() {
    // An answer still in its box counts, as if the user had left the box.
    TakeFocusedEdit();
    // Comes last because it tears down this view as well; OnDestroy then does the rest of the
    // closing.
    if (CFrameWnd* frame = GetParentFrame()) frame->DestroyWindow();
}

void QWin::OnGetComments() {
    if (mavgrpinput* d = device()) {
        d->clearinput();
        d->getcomments();
    }
}

void QWin::OnUpdateDisabled(CCmdUI* ui) {
    ui->Enable(false);
}

// ---- what the devices place ----

pxg::TLabel* QWin::AddTextLabel(int x, int y, int pointSize, std::u16string_view text) {
    return CMavQZNView::AddTextLabel(x, y, pointSize, text);
}

void QWin::FreeLabel(pxg::TLabel* label) {
    if (label) picture->Free(label);
}

void QWin::Redraw() {
    Invalidate(true);
}

void QWin::ShowCommentCount(int n) {
    // The label exists only when the device takes comments.
    if (commentsLabel) commentsLabel->SetText(base::format(u"Comments = %d", n).c_str());
    Invalidate(true);
}

void QWin::SetEditBounds(double low, double high) {
    weightLower = low;
    weightUpper = high;
}

WtEdit* QWin::AddWeightEdit(int x, int y, int width, int height, int index, double value) {
    // The qualified name is needed: a plain call would find this same method and recurse without
    // end.
    return CQZNAssess::AddWeightEdit(x, y, width, height, index, value);
}

void QWin::SetEditText(WtEdit* edit, std::u16string_view text) {
    // The copy supplies the terminating null, which a string view need not have.
    if (edit) edit->SetText(std::u16string(text).c_str());
}

WtEdit* QWin::EditAt(int index) const {
    // An index outside the list gives null, as does an edit box that is not a WtEdit, so callers
    // can probe freely.
    if (index < 0 || index >= static_cast<int>(edits.size())) return nullptr;
    return dynamic_cast<WtEdit*>(edits[static_cast<std::size_t>(index)].get());
}

void QWin::ClearInput() {
    CQZNAssess::FreePictures();
    controlsPlaced = false;
}
