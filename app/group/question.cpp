/*
 * Turns one value of the model into a question for a group, runs its dialogs and stores the
 * respondents' answers. Each constructor works in the same order: the response record first, then
 * the bounds, the scaling and last the text, because a wording stored in the record replaces the
 * default one. Answers then come in through record, which undoes the scaling, writes the
 * respondent's slot and passes the change to the window if one is open. The factory at the end
 * picks the constructor from the kind and the objects in the request.
 */
#include "app/group/question.h"

#include <algorithm>
#include <utility>

#include "app/group/QDlg.h"
#include "app/group/QWin.h"
#include "app/group/grpinput.h"
#include "app/shell/QuestionKinds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/grptrade.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "platform/core/WinConst.h"

namespace {

constexpr std::size_t kNameChars = 255;
constexpr std::size_t kTextChars = 511;

std::u16string cut(std::u16string text, std::size_t most) {
    if (text.size() > most) text.resize(most);
    return text;
}

// A displayed name, as the asking views show it, cut as the question's name buffers hold it.
std::u16string shownName(QZObject* o) {
    // The cast gives null for a null object as well as for one without a name, so both show as an
    // empty string and callers need not test first.
    auto* named = dynamic_cast<namedclass*>(o);
    return cut(named ? std::u16string(named->name()) : std::u16string(), kNameChars);
}

// Not cut here: the finished default text is cut as a whole in takeText.
std::u16string longName(QZObject* o) {
    auto* named = dynamic_cast<namedclass*>(o);
    return named ? std::u16string(named->longname()) : std::u16string();
}

bool deviceIsKeypadBase() {
    return theAnalysis && theAnalysis->grpsettings &&
           theAnalysis->grpsettings->isA() == grpid::fleetwood;
}

// The value of a midpoint number (null: 0).
double valueOf(number* n) {
    return n ? n->cv() : 0.0;
}

} // namespace

// ---- construction ----

question::question(CView* owner, level* asked)
    : kind(qkind::matrixLevel), ana(theAnalysis), owner_(owner) {
    // The level is used without a test, so it must not be null; the factory checks that. If its
    // owner is not a measure, the bounds keep their defaults of 0 and 1.
    lev = asked;
    auto* m = dynamic_cast<measure*>(asked->owner);
    takeResponses(asked->value, asked->cv());
    if (m) {
        lowbound = m->rangelow;
        highbound = m->rangehigh;
    }
    startScaling(false);
    takeText(base::format(u"What is the %s %s for the %s?", shownName(m),
                          ana->word(vocab::level), longName(asked->alt)));
}

question::question(CView* owner, number* value, int kind, int i, int j, measure* m)
    : kind(kind), ana(theAnalysis), owner_(owner) {
    takeResponses(value, valueOf(value));
    if (m && m->labels) {
        const int n = m->labels->GetItemsInContainer();
        // An index outside the label list leaves the name empty.
        if (i >= 0 && i < n) name1 = cut(m->labels->str(i), kNameChars);
        if (j >= 0 && j < n) name2 = cut(m->labels->str(j), kNameChars);
    }
    // The range covers only the strength of the preference; its direction comes with each answer
    // as record's first flag.
    lowbound = 1;
    highbound = 9;
    startScaling(false);
    takeText(base::format(u"How does %s compare to %s?", name1, name2));
}

question::question(CView* owner, number* value, int kind, QZObject* first, QZObject* second,
                   sufrng* piece, int extra)
    : kind(kind), ana(theAnalysis), owner_(owner) {
    takeResponses(value, valueOf(value));
    const std::u16string levelWord = ana->word(vocab::level);
    const std::u16string utilityWord = ana->word(vocab::utility);
    // This blank stays as the default text when no case below applies or when the object a case
    // needs is absent, such as a null piece.
    std::u16string shown = u" ";
    switch (kind) {
    case qkind::swing:
        highbound = 100;
        shown = base::format(u"What is the swing weight for the %s?", longName(first));
        break;
    case qkind::scaling:
        shown = base::format(u"What is the scaling constant for the %s?", longName(first));
        break;
    case qkind::rank: {
        auto* m = dynamic_cast<member*>(first);
        tradeset* set = ana->curtrades();
        // Ranks run from 1 to the number of members beside this one in its holder for the current
        // tradeset; without a holder the only rank is 1.
        muf* holder = m && set ? m->mufin(set) : nullptr;
        lowbound = 1;
        highbound = holder ? holder->members.GetItemsInContainer() : 1;
        shown = base::format(u"What is the %s order for the %s?", ana->word(vocab::importance),
                             longName(first));
        break;
    }
    case qkind::pairwise:
        name1 = shownName(first);
        name2 = shownName(second);
        lowbound = 1;
        highbound = 9;
        shown = base::format(u"How does %s compare to %s?", name1, name2);
        break;
    case qkind::utility: {
        lowbound = ana->uscalelow;
        highbound = ana->uscalehigh;
        auto* m = dynamic_cast<measure*>(first);
        // An alternative takes precedence; extra counts as a label index only when there is none.
        if (second)
            shown = base::format(u"What is the %s for the %s?", utilityWord, longName(second));
        else if (m && m->labels && extra >= 0 && extra < m->labels->GetItemsInContainer())
            shown = base::format(u"What is the %s for %s?", utilityWord, m->labels->str(extra));
        break;
    }
    case qkind::sufLevel:
    case qkind::sufLevelForUtility:
        if (piece) {
            lowbound = piece->xlo;
            highbound = piece->xhi;
            shown = base::format(u"What is the %s with %s %s?", levelWord, utilityWord,
                                 UtilityText(valueOf(piece->midu), ana));
        }
        break;
    case qkind::lottery:
        // When the probability is asked, the bounds stay at the default 0 to 1; otherwise the
        // answer is a level between the ends of the piece.
        if (extra == qkind::sufUtility) {
            shown = base::format(u"What P makes the lottery equally preferred to %g?",
                                 piece ? valueOf(piece->midlev) : 0.0);
        } else {
            if (piece) {
                lowbound = piece->xlo;
                highbound = piece->xhi;
            }
            shown = base::format(u"What %s is equally preferred to the lottery?", levelWord);
        }
        break;
    case qkind::sufUtility:
        if (piece) {
            // Utility may fall as the level rises, so the two end values are put in order: 1 at
            // xlo and 0 at xhi still give the range 0 to 1.
            const double a = du(piece->u(piece->xlo), ana, false);
            const double b = du(piece->u(piece->xhi), ana, false);
            lowbound = std::min(a, b);
            highbound = std::max(a, b);
            shown = base::format(u"What is the %s for %g?", utilityWord, valueOf(piece->midlev));
        }
        break;
    default:
        break;
    }
    // Both kinds of question keep the 0 to 1 range, where a keypad base works in whole hundredths.
    startScaling(kind == qkind::scaling || (kind == qkind::lottery && extra == qkind::sufUtility));
    takeText(std::move(shown));
}

question::question(CView* owner, trade* asked, trade* range, int kind)
    : kind(kind), ana(theAnalysis), owner_(owner) {
    tradeoff = asked;
    const bool side1 = kind == qkind::tradeA1 || kind == qkind::tradeB1;
    // Indexed by the distance from qkind::tradeA1, so the array must keep the order of those four
    // kinds.
    const double levels[] = {asked->levA1, asked->levA2, asked->levB1, asked->levB2};
    const double current =
        kind >= qkind::tradeA1 && kind <= qkind::tradeB2 ? levels[kind - qkind::tradeA1] : 0.0;
    // Only a grptrade carries stored responses; any other tradeoff starts a new record from the
    // current level.
    auto* group = asked->isA() == cid::grptrade ? static_cast<grptrade*>(asked) : nullptr;
    takeResponses(group ? group->responses : nullptr, current);
    if (range) {
        // The ends may come in either order: 40 and 10 give the bounds 10 and 40. Without a range
        // tradeoff the defaults 0 and 1 stay.
        const double a = side1 ? range->levA1 : range->levA2;
        const double b = side1 ? range->levB1 : range->levB2;
        lowbound = std::min(a, b);
        highbound = std::max(a, b);
    }
    startScaling(false);
    member* side = side1 ? asked->mem1 : asked->mem2;
    takeText(base::format(u"What %s %s completes the tradeoff?", shownName(side),
                          ana->word(vocab::level)));
}

// Defined here because the header only declares grpnum, and the unique_ptr needs the complete type
// to delete it.
question::~question() = default;

void question::takeResponses(number* value, double current) {
    // A group number is duplicated, so recording answers changes the question's own record and not
    // the value asked about.
    if (value && value->isA() == cid::grpnum)
        responses.reset(static_cast<grpnum*>(value->dup()));
    else
        responses.reset(makegrpnum(current, 0, ana));
    // The other methods use responses without a test, so it must never be left null.
    if (!responses) responses = std::make_unique<grpnum>(current, 0, ana);
    // Applies to a duplicated record too, whatever method it had. The kind is already set, since
    // the constructors initialise it before their bodies run.
    if (kind == qkind::pairwise) responses->aggmethod = 1;
}

void question::startScaling(bool wholeHundredths) {
    scaling = wholeHundredths && deviceIsKeypadBase() ? 100 : 1;
}

void question::takeText(std::u16string defaultText) {
    // Only the default text is cut; a stored one is taken as it is.
    text = responses->question.empty() ? cut(std::move(defaultText), kTextChars)
                                       : responses->question;
}

// ---- operations ----

bool question::ask() {
    QDlg dialog(Owner(), this);
    return dialog.DoModal() == IDOK;
}

int question::close() {
    QEndDlg dialog(Owner(), this);
    return dialog.DoModal();
}

void question::record(double value, int respondent, bool first, bool clear) {
    const int s = respondent + grpnum::firstrespondent;
    // A negative respondent would reach the consensus or aggregate slot, or lie before the record,
    // so it is ignored.
    if (s < grpnum::firstrespondent) return;
    // Read before the slot is overwritten, because the window needs the previous answer as well as
    // the new one.
    const bool wasAssessed = responses->getass(s);
    const double old = wasAssessed ? responses->getv(s) : 0.0;
    double v = 0.0;
    if (clear) {
        responses->set(0.0, s);
        responses->setass(false, s);
    } else {
        // With scaling 100 a typed 35 is stored as 0.35. A pairwise 4 in favour of the second
        // element is stored as 0.25, while the window gets the 4 together with first. The bounds
        // are not checked here, so the caller must do that; a zero has no reciprocal.
        v = value / scaling;
        responses->set(kind == qkind::pairwise && !first ? 1.0 / v : v, s);
        responses->setass(true, s);
    }
    // Without a window the answer is still stored.
    if (QWin* w = Window()) w->UpdateResponse(v, old, wasAssessed, first, clear);
}

void question::settext(std::u16string_view newText) {
    text = std::u16string(newText);
}

QWin* question::Window() const {
    // Looked up on each call, so a closed window gives null; callers should not keep the pointer.
    return dynamic_cast<QWin*>(window_.Get());
}

CView* question::Owner() const {
    return owner_.Get();
}

void question::SetWindow(CView* view) {
    window_ = WeakView(view);
}

double question::PlainAnswer() const {
    return responses->value;
}

number* question::AnswerNumber() {
    // The question keeps ownership, so the pointer is good only while the question and its record
    // live.
    return responses.get();
}

// ---- the factory ----

bool GroupQuestionWindowOpen() {
    return QWin::OpenWindow() != nullptr;
}

std::unique_ptr<GroupQuestion> MakeGroupQuestion(const QuestionRequest& r) {
    if (GroupQuestionWindowOpen()) return nullptr;
    const int k = r.kind;
    // The level and tradeoff constructors dereference their object, so a request without it gives
    // null here.
    if (k == qkind::matrixLevel)
        return r.lev ? std::make_unique<question>(r.owner, r.lev) : nullptr;
    if (k >= qkind::tradeA1 && k <= qkind::tradeB2)
        return r.tradeoff ? std::make_unique<question>(r.owner, r.tradeoff, r.range, k) : nullptr;
    // Null when the request holds no number; the record then starts from 0.
    auto* value = dynamic_cast<number*>(r.value);
    // Two label indexes select the form that compares labels of a measure; a pairwise request
    // without both goes on to the general constructor, which compares the first and second
    // objects.
    if (k == qkind::pairwise && r.labelI >= 0 && r.labelJ >= 0)
        return std::make_unique<question>(r.owner, value, k, r.labelI, r.labelJ,
                                          dynamic_cast<measure*>(r.first));
    return std::make_unique<question>(r.owner, value, k, r.first, r.second,
                                      dynamic_cast<sufrng*>(r.piece), r.extra);
}
