#include "app/group/networkentry.h"

#include <cerrno>

#include "app/group/AskedQuestion.h"
#include "app/group/DeviceSetupDlgs.h"
#include "app/group/GroupWindow.h"
#include "app/group/StationFiles.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "model/core/analysis.h"
#include "model/core/dllfile.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/grpnum.h"

namespace {

namespace sf = stationfiles;

// Files before this type store neither folder nor polling interval.
constexpr std::int32_t kFirstStoredFolder = 31;
// The longest response kept, and the stations whose answers are taken.
constexpr std::size_t kResponseLimit = 254;
constexpr int kAnsweringStations = 50;

std::u16string cutNetworkText(const std::u16string& text, std::size_t n) {
    return text.size() > n ? text.substr(0, n) : text;
}

// The labels of the level's measure when it is labelled.
void takeLabels(level* lev, sf::QuestionRecord& q) {
    auto* m = lev ? dynamic_cast<measure*>(lev->owner) : nullptr;
    if (!m || !m->labelled || !m->labels) return;
    q.labelled = true;
    for (int i = 0; i < m->labels->GetItemsInContainer(); ++i)
        q.labels.emplace_back(m->labels->str(i));
}

} // namespace

networkentry::networkentry() {
    members = StationLimit();
}

networkentry::networkentry(const mavnetworkentry& stored)
    : folder(stored.folder), pollSecs(stored.pollSecs), anonymous(stored.flag1) {
    members = stored.members;
}

std::uint16_t networkentry::isA() const {
    return grpid::networkentry;
}

void networkentry::write(analysis* a) {
    grpinput::write(a);
    a->writestream << std::u16string_view(folder) << static_cast<std::int32_t>(pollSecs);
}

void networkentry::read(analysis* a) {
    grpinput::read(a);
    if (a->filetype < kFirstStoredFolder) {
        pollSecs = 5;
        return;
    }
    folder = a->readstream.readstring();
    pollSecs = a->readstream.readint();
}

// ---- beginning and ending ----

int networkentry::BeginInWindow(GroupWindow* window, int y) {
    bool again = assessing_ && window && window->Question() == asked_ && asked_;
    asswin = window;
    setActive(true);
    if (!again) startState();
    int next = layout(window, y);
    if (again || !asswin) return next;
    asked_ = question();
    assessing_ = true;
    writequestion();
    startTimer(kAnswerTimer, static_cast<unsigned>(pollSecs > 0 ? pollSecs : 1) * 1000u);
    return next;
}

void networkentry::startState() {
    std::size_t n = members > 0 ? static_cast<std::size_t>(members) : 0;
    lastResponses.assign(n, std::u16string());
    reentry.assign(n, 0);
    comments.assign(n, std::u16string());
}

// The window has emptied its picture: the message line, the respondents' lines, the heading
// and the comment lines are placed again from the state kept.
int networkentry::layout(GroupWindow* window, int y) {
    respondentLines_.clear();
    commentLines_.clear();
    messageLine_ = nullptr;
    if (!window) return y;
    messageLine_ = addMessageLine(y);
    if (messageLine_) messageLine_->SetText(reentryText(reentry, u"Station ").c_str());
    AskedQuestion* q = question();
    int current = layoutRespondentLines(y, q ? q->Scaling() : 1, respondentLines_);
    if (q && q->Kind() == 8) current += 150;
    window->AddTextLabel(100, current + 50, 30, u"Comments");
    commentsY_ = current + 100;
    showComments();
    return current - 150;
}

void networkentry::endass() {
    stopTimer(kAnswerTimer);
    if (assessing_) {
        respondentLines_.clear();
        freeLabels(commentLines_);
        if (asswin) asswin->Redraw();
        postmessage(sf::kNoQuestion, -1);
        std::u16string collected = collectComments();
        AskedQuestion* q = question();
        if (q && q->Responses()) q->Responses()->setcomments(collected.c_str());
    }
    lastResponses.clear();
    reentry.clear();
    comments.clear();
    messageLine_ = nullptr;
    assessing_ = false;
    asked_ = nullptr;
    asswin = nullptr;
    setActive(false);
}

// Modal over the main frame, whichever window asked.
void networkentry::setup(CWnd*) {
    NetworkDlg dialog(theMainFrame, this);
    dialog.DoModal();
}

// ---- files ----

std::u16string networkentry::makepath(std::u16string_view name) const {
    return sf::JoinPath(folder, name).value_or(std::u16string());
}

std::FILE* networkentry::retryopen(const std::u16string& path, const char16_t* mode, int shflag) {
    if (path.empty()) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    bool notRegular = false;
    std::FILE* f = sf::RetryOpen(path, mode, shflag, retryAttempts, retryWaitMs, &notRegular);
    lastRefused_ = refused(path, notRegular, f);
    return f;
}

bool networkentry::refused(const std::u16string& path, bool notRegular, std::FILE* opened) {
    if (opened) refused_.erase(path);
    if (!notRegular) return false;
    if (refused_.insert(path).second)
        ShowError(base::format(u"%s is not a plain file: it is left alone", path));
    return true;
}

bool networkentry::writequestion() {
    AskedQuestion* q = question();
    std::u16string path = makepath(sf::kQuestionFile);
    std::FILE* f = q ? retryopen(path, u"w+b", SH_DENYRW) : nullptr;
    if (!f && lastRefused_) return false;
    if (!f) {
        ShowError(u"couldn't open question file");
        return false;
    }
    sf::QuestionRecord record;
    record.text = q->Text();
    record.lowbound = q->LowBound();
    record.highbound = q->HighBound();
    record.kind = q->Kind();
    grpnum* responses = q->Responses();
    record.hasBenchmark = responses && responses->hasbench;
    record.benchmark = responses ? responses->benchmark : -1.0;
    record.name1 = q->FirstName();
    record.name2 = q->SecondName();
    takeLabels(q->AskedLevel(), record);
    record.tradeoffText = asswin ? asswin->TradeoffText() : std::u16string();
    sf::WriteQuestion(f, record);
    bool written = std::fflush(f) == 0 && !std::ferror(f);
    dllfclose(f);
    if (!written) {
        ShowError(u"couldn't write question file");
        return false;
    }
    postmessage(sf::kNewQuestion, -1);
    clearresponses();
    return true;
}

void networkentry::postmessage(const char16_t* text, int station) {
    std::vector<int> stations = station >= 0 ? std::vector<int>{station} : assignedDevices();
    for (int i : stations) {
        std::u16string name = base::format(sf::kMessagePattern, i + 1);
        std::u16string path = makepath(name);
        std::FILE* f = retryopen(path, u"w+b", SH_DENYRW);
        if (!f && lastRefused_) continue; // told once; the other stations still are
        if (!f) {
            ShowError(u"couldn't open file to post message");
            return;
        }
        sf::WriteText(f, text);
        dllfclose(f);
    }
}

// A station holding its file past the retries is told about and the others are still
// cleared; a folder that fails fails for them all, so it is told about once.
void networkentry::clearresponses() {
    for (int k : assignedDevices()) {
        std::u16string name = base::format(sf::kResponsePattern, k + 1);
        std::u16string path = makepath(name);
        std::FILE* f = retryopen(path, u"wb", SH_DENYRW);
        if (f) {
            dllfclose(f);
            continue;
        }
        if (lastRefused_) continue;
        bool held = errno == EWOULDBLOCK;
        ShowError(u"couldn't open response file to clear");
        if (!held) return;
    }
}

// ---- polling ----

// An error box shown during a tick lets the next ticks run inside it: they are skipped.
void networkentry::HandleTimer() {
    if (ticking_ || !assessing_) return;
    ticking_ = true;
    for (int i : assignedDevices()) {
        if (!assessing_) break;
        pollStation(i);
    }
    ticking_ = false;
}

void networkentry::pollStation(int i) {
    std::u16string path = makepath(base::format(sf::kResponsePattern, i + 1));
    // Read once, never waiting: a station that holds its file is read at a later tick, and a
    // name that is not a plain file is never opened as one.
    bool notRegular = false;
    std::FILE* f = path.empty() ? nullptr : sf::OpenStationFile(path, u"rb", SH_DENYRW, &notRegular);
    if (refused(path, notRegular, f) || !f || isempty(f)) return;
    std::optional<sf::Response> r = sf::ReadResponse(f);
    dllfclose(f);
    if (!r || r->response.empty()) return;
    if (static_cast<std::size_t>(i) >= lastResponses.size()) return;
    bool ok = true;
    std::u16string kept = cutNetworkText(r->response, kResponseLimit);
    if (kept != lastResponses[i]) {
        lastResponses[i] = kept;
        ok = takeresponse(i + 1, r->response);
        postmessage(ok ? sf::kReceived : sf::kReenter, i);
    }
    if (!assessing_ || static_cast<std::size_t>(i) >= comments.size()) return;
    if (r->comment != comments[i]) {
        takecomment(i, r->comment);
        if (ok) postmessage(sf::kReceived, i);
    }
}

bool networkentry::takeresponse(int station, const std::u16string& text) {
    int i = station - 1;
    if (i < 0 || i >= kAnsweringStations || text.size() > kResponseLimit) return false;
    double typed = 0;
    if (!checkresponse(i, text, typed)) return false;
    int r = respondentOf(i);
    AskedQuestion* q = question();
    if (r < 0 || !q) return true;
    q->Record(typed, r, firstpref != 0, false);
    showAnswer(respondentLines_, r, typed / (q->Scaling() != 0 ? q->Scaling() : 1));
    return true;
}

bool networkentry::checkresponse(int i, const std::u16string& text, double& typed) {
    Entry e = checkNumber(text, false);
    typed = e.typed;
    flagDevice(reentry, i, messageLine_, u"Station ");
    return !rejected;
}

// ---- comments ----

std::u16string networkentry::commentLine(int i) {
    const std::u16string& comment = comments[static_cast<std::size_t>(i)];
    if (!isnamedgrp() || anonymous) return comment;
    return base::format(u"%s - %s", respondentName(respondentOf(i)), comment);
}

void networkentry::takecomment(int i, const std::u16string& text) {
    if (i < 0 || static_cast<std::size_t>(i) >= comments.size() || comments[i] == text) return;
    comments[i] = text;
    freeLabels(commentLines_);
    if (asswin) asswin->Redraw();
    showComments();
}

void networkentry::showComments() {
    if (!asswin) return;
    int y = commentsY_;
    for (int i : assignedDevices()) {
        if (static_cast<std::size_t>(i) >= comments.size() || comments[i].empty()) continue;
        commentLines_.push_back(asswin->AddTextLabel(100, y, 20, commentLine(i)));
        y += 30;
    }
    asswin->ShowCommentCount(static_cast<int>(commentLines_.size()));
}

std::u16string networkentry::collectComments() {
    std::u16string collected;
    for (int i : assignedDevices()) {
        if (static_cast<std::size_t>(i) >= comments.size() || comments[i].empty()) continue;
        if (!collected.empty()) collected += u'\n';
        collected += commentLine(i);
    }
    return collected;
}
