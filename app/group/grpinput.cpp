/*
 * Turns what respondents key in on their devices into checked answers, and lays out the text lines
 * that show them in the group question window. BeginInWindow stores the window in asswin, and the
 * current question is reached through it, so without a window question() is null and checkNumber
 * refuses the entry. checkNumber leaves its verdict in rejected and the favoured element in
 * firstpref; flagDevice and showAnswer read those members, so they must run before another entry
 * is checked. Device indexes lead to respondents through the current group's devmap.
 */
#include "app/group/grpinput.h"

#include <climits>
#include <cmath>

#include "app/group/AskedQuestion.h"
#include "app/group/GroupWindow.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/QuestionKinds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "base/parse.h"
#include "graphics/TLabel.h"
#include "model/core/classids.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"

// While this is empty, beginass passes on a null window.
std::function<GroupWindow*(CQZNAssess*)> groupWindowOf;

namespace {

constexpr int kLineX[] = {50, 350, 650};
constexpr int kLineSize = 25;
constexpr int kGrpinputRowHeight = 35;

// Colour numbers of scheme 3: plain answers and the first element, the second element.
constexpr int kGrpinputFirstColour = 9;
constexpr int kGrpinputSecondColour = 1;

} // namespace

// Falls back when there is no main frame or its limit is zero or negative.
int StationLimit() {
    constexpr int kDefaultLimit = 200;
    return theMainFrame && theMainFrame->stationLimit > 0 ? theMainFrame->stationLimit
                                                          : kDefaultLimit;
}

// The favoured digit is put in front as text and the whole parsed again: 0.4 is below 1, so 1 /
// 0.4 = 2.5 becomes "22.5" and then 22.5. An even 1 counts for the first element and gives 11.
double TypedPairwise(double stored) {
    // Written as a negated test so that NaN is also returned unchanged, as are zero, negative and
    // infinite values.
    if (!(stored > 0) || !std::isfinite(stored)) return stored;
    std::u16string typed =
        stored < 1.0 ? base::format(u"2%g", 1.0 / stored) : base::format(u"1%g", stored);
    return base::parseDouble(typed);
}

std::u16string AnswerBoxText(AskedQuestion& q, int slot) {
    grpnum* responses = q.Responses();
    if (!responses || !responses->getass(slot)) return u"none";
    double value = responses->getv(slot) * q.Scaling();
    if (q.Kind() == qkind::pairwise) value = TypedPairwise(value);
    return base::format(u"%g", value);
}

grpinput::grpinput() : ana(theAnalysis) {}

std::uint16_t grpinput::isA() const {
    return grpid::grpinput;
}

int grpinput::beginass(CQZNAssess* view, int y) {
    GroupWindow* window = groupWindowOf ? groupWindowOf(view) : nullptr;
    return BeginInWindow(window, y);
}

int grpinput::BeginInWindow(GroupWindow* window, int y) {
    asswin = window;
    return y;
}

int grpinput::FindEdit(WtEdit* edit) {
    if (!asswin) return -1;
    for (int i = 0; i < asswin->EditCount(); ++i)
        if (asswin->EditAt(i) == edit) return i;
    return -1;
}

WtEdit* grpinput::getedit(int i) {
    if (!asswin || i < 0 || i >= asswin->EditCount()) return nullptr;
    return asswin->EditAt(i);
}

// The pointer leads into the group itself, so a change made through it changes the current set.
qzint* grpinput::getdevmap() {
    tradeset* set = ana ? ana->curtrades() : nullptr;
    if (auto* named = dynamic_cast<namedgroup*>(set)) return &named->devmap;
    if (auto* anon = dynamic_cast<anongroup*>(set)) return &anon->devmap;
    return nullptr;
}

bool grpinput::isnamedgrp() {
    tradeset* set = ana ? ana->curtrades() : nullptr;
    return set && set->isA() == cid::namedgroup;
}

int grpinput::respondentOf(int k) {
    qzint* devmap = getdevmap();
    if (!devmap || k < 0 || k >= members || k >= devmap->GetItemsInContainer()) return -1;
    int r = devmap->i(k);
    return r >= 0 ? r : -1;
}

std::vector<int> grpinput::assignedDevices() {
    std::vector<int> devices;
    qzint* devmap = getdevmap();
    if (!devmap) return devices;
    for (int k = 0; k < devmap->GetItemsInContainer() && k < members; ++k)
        if (devmap->i(k) >= 0) devices.push_back(k);
    return devices;
}

std::u16string grpinput::respondentName(int r) {
    auto* named = dynamic_cast<namedgroup*>(ana ? ana->curtrades() : nullptr);
    if (!named || r < 0) return {};
    // Respondents' names start at entry 2 of respnames, so respondent 0 is entry 2.
    return named->respnames.str(r + 2);
}

AskedQuestion* grpinput::question() {
    return asswin ? asswin->Question() : nullptr;
}

void grpinput::setActive(bool active) {
    if (ana) ana->groupInputActive = active;
}

pxg::TLabel* grpinput::addMessageLine(int y) {
    if (!asswin) return nullptr;
    pxg::TLabel* line = asswin->AddTextLabel(50, y - 50, kLineSize, u" ");
    if (line) line->SetColorNum(1, 3, 2, asswin->BlackAndWhite(), 0);
    return line;
}

// With four names, s runs from 2 to 5: three lines stand at y, the fourth starts a new row at y +
// 35, and y + 70 is returned.
int grpinput::layoutRespondentLines(int y, double shownScale, std::vector<pxg::TLabel*>& lines) {
    lines.clear();
    auto* named = dynamic_cast<namedgroup*>(ana ? ana->curtrades() : nullptr);
    AskedQuestion* q = question();
    if (!named || !asswin) return y;
    grpnum* responses = q ? q->Responses() : nullptr;
    int count = named->respnames.GetItemsInContainer();
    for (int s = 2; s < count; ++s) {
        int column = (s - 2) % 3;
        if (s > 2 && column == 0) y += kGrpinputRowHeight;
        std::u16string name = named->respnames.str(s);
        std::u16string text = base::format(u"%s - no data", name);
        if (responses && responses->getass(s)) {
            double v = responses->getv(s) * shownScale;
            if (q->Kind() == qkind::pairwise) v = TypedPairwise(v);
            text = base::format(u"%s - %g", name, v);
        }
        // Each respondent gets an entry, even a null one, so that lines[r] stays respondent r's
        // line for showAnswer.
        lines.push_back(asswin->AddTextLabel(kLineX[column], y, kLineSize, text));
    }
    return count > 2 ? y + kGrpinputRowHeight : y;
}

// The line is redrawn with every answer: the bars move on their own, but an answer that changes
// with no comment and no re-entry redraws nothing else.
void grpinput::showAnswer(std::vector<pxg::TLabel*>& lines, int r, double stored) {
    if (!isnamedgrp() || r < 0 || static_cast<std::size_t>(r) >= lines.size() || !lines[r]) return;
    AskedQuestion* q = question();
    std::u16string name = respondentName(r);
    if (!q || q->Kind() != qkind::pairwise) {
        lines[r]->SetText(base::format(u"%s - %g", name, stored).c_str());
    } else {
        // firstpref is still that of the entry just checked. The ratio is shown without its
        // leading digit: "23" at scaling 1 reads "name - 3 ->".
        bool first = firstpref != 0;
        std::u16string text = first ? base::format(u"%s - <- %g", name, stored)
                                    : base::format(u"%s - %g ->", name, stored);
        lines[r]->SetText(text.c_str());
        lines[r]->SetColorNum(first ? kGrpinputFirstColour : kGrpinputSecondColour, 3, 2, false, 0);
    }
    if (asswin) asswin->Redraw();
}

void grpinput::flagDevice(std::vector<int>& flags, int i, pxg::TLabel* line,
                          std::u16string_view prefix) {
    // An unchanged state returns early, so repeated good entries cause no redraw; a good entry
    // after a refused one clears the flag and rewrites the line.
    if (i < 0 || static_cast<std::size_t>(i) >= flags.size() || flags[i] == rejected) return;
    flags[i] = rejected;
    if (line) line->SetText(reentryText(flags, prefix).c_str());
    if (asswin) asswin->Redraw();
}

// Flags {0, 1, 1} with prefix "Station " give "Station 2 3 please reenter."
std::u16string grpinput::reentryText(const std::vector<int>& flags, std::u16string_view prefix) {
    std::u16string text;
    for (std::size_t k = 0; k < flags.size(); ++k)
        if (flags[k]) text += base::format(u"%d ", static_cast<int>(k) + 1);
    if (text.empty()) return u" ";
    return std::u16string(prefix) + text + u"please reenter.";
}

void grpinput::freeLabels(std::vector<pxg::TLabel*>& labels) {
    if (asswin)
        for (pxg::TLabel* label : labels)
            if (label) asswin->FreeLabel(label);
    // Emptied even without a window, so no pointer to a freed label stays behind.
    labels.clear();
}

// For a pairwise question "24" sets firstpref to 0 and typed to 4. Otherwise "50" at scaling 100
// gives typed 50 and value 0.5, and it is value that must lie within the bounds. A number out of
// range is still returned, so callers must look at rejected.
grpinput::Entry grpinput::checkNumber(std::u16string_view text, bool integral) {
    rejected = 0;
    firstpref = 1;
    Entry e;
    AskedQuestion* q = question();
    if (!q) {
        rejected = 1;
        return e;
    }
    if (q->Kind() == qkind::pairwise) {
        // Empty text becomes a null character and fails the digit test, so remove_prefix never
        // runs on an empty view.
        char16_t first = text.empty() ? u'\0' : text.front();
        if (first != u'1' && first != u'2') {
            rejected = 1;
            return e;
        }
        firstpref = first == u'1' ? 1 : 0;
        text.remove_prefix(1);
    }
    if (integral) {
        // Parsed wider than int so that a number beyond int's range can be noticed and refused.
        long long n = base::parseInteger(text);
        if (n > INT_MAX || n < INT_MIN) rejected = 1;
        e.typed = static_cast<double>(n);
    } else {
        e.typed = base::parseDouble(text);
    }
    if (q->Kind() == qkind::pairwise) e.typed = std::fabs(e.typed);
    // A scaling of zero counts as 1, which avoids a division by zero.
    int scaling = q->Scaling() != 0 ? q->Scaling() : 1;
    e.value = e.typed / scaling;
    // NaN compares false with both bounds and would pass them, hence the separate finite test.
    if (!std::isfinite(e.value) || e.value < q->LowBound() || e.value > q->HighBound())
        rejected = 1;
    return e;
}

// This and the three functions below do nothing when there is no main frame.
void grpinput::startTimer(int id, unsigned ms) {
    if (theMainFrame) theMainFrame->SetTimer(id, ms);
}

void grpinput::stopTimer(int id) {
    if (theMainFrame) theMainFrame->KillTimer(id);
}

void grpinput::showStatus(std::u16string_view text) {
    if (theMainFrame) theMainFrame->ShowCommStatus(text);
}

void grpinput::clearStatus() {
    if (theMainFrame) theMainFrame->ClearCommStatus();
}
