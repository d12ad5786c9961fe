#include "app/group/networkentry.h"

#include <utility>

#include "app/group/AskedQuestion.h"
#include "app/group/DeviceSetupDlgs.h"
#include "app/group/GroupWindow.h"
#include "app/group/StationFiles.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/QuestionKinds.h"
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
using Outcome = sf::StationCourier::Outcome;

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

networkentry::networkentry()
    : courier_(std::make_unique<sf::StationCourier>(
          [this](const std::u16string& path, Outcome outcome) { waited(path, outcome); })),
      reader_(std::make_unique<sf::StationReader>(
          [this](std::uint64_t round, std::vector<sf::StationReader::Read>& reads) {
              takeReads(round, reads);
          })) {
    members = StationLimit();
}

networkentry::networkentry(const mavnetworkentry& stored) : networkentry() {
    folder = stored.folder;
    pollSecs = stored.pollSecs;
    anonymous = stored.flag1;
    members = stored.members;
}

networkentry::~networkentry() = default;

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
    ++round_;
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
    if (q && q->Kind() == qkind::pairwise) current += 150;
    window->AddTextLabel(100, current + 50, 30, u"Comments");
    commentsY_ = current + 100;
    showComments();
    return current - 150;
}

void networkentry::endass() {
    stopTimer(kAnswerTimer);
    dropWaitingQuestion();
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
    ++round_;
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

bool networkentry::refused(const std::u16string& path, bool notRegular, bool opened) {
    if (opened) refused_.erase(path);
    if (!notRegular) return false;
    if (refused_.insert(path).second)
        ShowError(base::format(u"%s is not a plain file: it is left alone", path));
    return true;
}

Outcome networkentry::deliver(const std::u16string& path, const char16_t* mode, std::string bytes,
                              StationFile file, std::uint64_t chain) {
    waiting_.erase(path);
    // A path too long for the system fails as a folder that cannot be reached does.
    Outcome outcome = path.empty() ? Outcome::Failed
                                   : courier_->Write(path, mode, std::move(bytes), retryAttempts,
                                                     retryWaitMs, chain);
    if (outcome == Outcome::Waiting)
        waiting_[path] = file;
    else
        delivered(path, outcome, file);
    return outcome;
}

void networkentry::waited(const std::u16string& path, Outcome outcome) {
    auto it = waiting_.find(path);
    if (it == waiting_.end()) return; // dropped meanwhile
    StationFile file = it->second;
    waiting_.erase(it);
    delivered(path, outcome, file);
}

void networkentry::delivered(const std::u16string& path, Outcome outcome, StationFile file) {
    const bool question = file.kind == FileKind::Question;
    switch (outcome) {
    case Outcome::Written:
        refused_.erase(path);
        held_.erase(path);
        if (question && questionWaiting_) questionWritten();
        return;
    case Outcome::Held:
        // Told once for each file until it is written again; the others go on meanwhile.
        if (held_.insert(path).second) ShowError(failureText(path, file, outcome));
        break;
    case Outcome::Refused:
        refused(path, true, false);
        break;
    case Outcome::Skipped:
        // The message that failed before it in its posting was told about.
        break;
    default:
        if (file.kind != FileKind::Response || !std::exchange(clearingTold_, true))
            ShowError(failureText(path, file, outcome));
        break;
    }
    if (question) questionWaiting_ = false; // the assessment goes on without a new question
}

std::u16string networkentry::failureText(const std::u16string& path, StationFile file,
                                         Outcome outcome) const {
    // By the file's kind: question, message, response.
    static constexpr const char16_t* kUnopened[] = {u"couldn't open question file",
                                                    u"couldn't open file to post message",
                                                    u"couldn't open response file to clear"};
    static constexpr const char16_t* kUnwritten[] = {u"couldn't write question file",
                                                     u"couldn't write file to post message",
                                                     u"couldn't write response file to clear"};
    const auto kind = static_cast<std::size_t>(file.kind);
    const char16_t* what = outcome == Outcome::Unwritten ? kUnwritten[kind] : kUnopened[kind];
    if (outcome != Outcome::Held) return what;
    if (file.kind == FileKind::Question)
        return base::format(u"%s: %s is held by another program", what, path);
    return base::format(u"%s: station %d's file %s is held by another program", what, file.station,
                        path);
}

bool networkentry::writequestion() {
    AskedQuestion* q = question();
    if (!q) return false;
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
    // The stations hear of the question once its file is written, which the courier reports
    // (also when a station held it first). The one place that tells them is the delivery's.
    questionWaiting_ = true;
    const Outcome outcome = deliver(makepath(sf::kQuestionFile), u"w+b", sf::QuestionBytes(record),
                                    {FileKind::Question, 0});
    return outcome == Outcome::Waiting;
}

void networkentry::questionWritten() {
    questionWaiting_ = false;
    postmessage(sf::kNewQuestion, -1);
    clearresponses();
}

void networkentry::dropWaitingQuestion() {
    questionWaiting_ = false;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->second.kind != FileKind::Message && courier_->Drop(it->first))
            it = waiting_.erase(it);
        else
            ++it;
    }
}

void networkentry::postmessage(const char16_t* text, int station) {
    std::vector<int> stations = station >= 0 ? std::vector<int>{station} : assignedDevices();
    // A held file waits for its station while the others are told; a folder or a disk that
    // fails fails for them all, so the posting ends at the first station it could not tell
    // (the courier's chain), and that is told about once.
    const std::uint64_t chain = ++postings_;
    for (int i : stations) {
        std::u16string path = makepath(base::format(sf::kMessagePattern, i + 1));
        const Outcome outcome =
            deliver(path, u"w+b", sf::TextBytes(text), {FileKind::Message, i + 1}, chain);
        if (outcome == Outcome::Failed) return; // no path: neither has the next station
    }
}

void networkentry::clearresponses() {
    // An answer left from the last question would be taken for one to this question: every
    // station is cleared, also after a station whose file failed. A folder that fails for them
    // all is told about once.
    clearingTold_ = false;
    for (int k : assignedDevices()) {
        std::u16string path = makepath(base::format(sf::kResponsePattern, k + 1));
        deliver(path, u"wb", std::string(), {FileKind::Response, k + 1});
    }
}

// ---- polling ----

// An error box shown while a round is taken lets the next ticks run inside it: they are
// skipped, as are ticks while a round is being read.
void networkentry::HandleTimer() {
    if (ticking_ || !assessing_ || reader_->Busy()) return;
    std::vector<std::pair<int, std::u16string>> files;
    for (int i : assignedDevices()) {
        std::u16string path = makepath(base::format(sf::kResponsePattern, i + 1));
        // Until the stations have the question and their old answers are cleared, what a
        // response file holds answers no question of this assessment.
        if (path.empty() || questionWaiting_ || waiting_.count(path)) continue;
        files.emplace_back(i, std::move(path));
    }
    if (!files.empty()) reader_->ReadRound(round_, std::move(files));
}

void networkentry::takeReads(std::uint64_t round, std::vector<sf::StationReader::Read>& reads) {
    if (round != round_ || ticking_) return;
    ticking_ = true;
    for (const sf::StationReader::Read& read : reads) {
        if (!assessing_) break;
        takeRead(read);
    }
    ticking_ = false;
}

void networkentry::takeRead(const sf::StationReader::Read& read) {
    // A write of the file asked for since it was read: what it held answers nothing now.
    if (questionWaiting_ || waiting_.count(read.path)) return;
    if (refused(read.path, read.notRegular, read.opened)) return;
    if (!read.response || read.response->response.empty()) return;
    const int i = read.station;
    if (i < 0 || static_cast<std::size_t>(i) >= lastResponses.size()) return;
    const sf::Response& r = *read.response;
    bool ok = true;
    std::u16string kept = cutNetworkText(r.response, kResponseLimit);
    if (kept != lastResponses[i]) {
        lastResponses[i] = kept;
        ok = takeresponse(i + 1, r.response);
        postmessage(ok ? sf::kReceived : sf::kReenter, i);
    }
    if (!assessing_ || static_cast<std::size_t>(i) >= comments.size()) return;
    if (r.comment != comments[i]) {
        takecomment(i, r.comment);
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
