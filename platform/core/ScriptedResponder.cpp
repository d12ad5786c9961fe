/*
 * Plays a queue of scripted answers against the questions a program puts to its DialogHost. The
 * chaining methods append steps; each host method logs a Question, takes the front step through
 * Next and applies it to the request or the live window. A step leaves the queue before its
 * callback runs, so questions raised inside a dialog's script take the steps listed after that
 * dialog. Problems go through Report, and the code after it has to leave a usable answer, because
 * a reporter may return.
 */
#include "platform/core/ScriptedResponder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/text.h"
#include "platform/core/CDialog.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/MessageQueue.h"

namespace platform {

namespace {

// The names are indexed by the enum value, so they must stay in the order of Kind, with one entry
// for each enumerator.
const char* KindName(ScriptedResponder::Kind kind) {
    static const char* names[] = {"message box",   "file dialog",       "font dialog",
                                  "colour dialog", "page-setup dialog", "print dialog",
                                  "dialog",        "property sheet",    "context menu"};
    return names[static_cast<int>(kind)];
}

// The answer of the box that does the least: cancel, else no, abort or the only button.
int CautiousAnswer(const std::vector<int>& buttons) {
    // The order of preference matters: yes/no/cancel gives IDCANCEL, yes/no gives IDNO,
    // abort/retry/ignore gives IDABORT. A lone OK matches none of them and falls through to the
    // first button, so the list must not be empty.
    for (int id : {IDCANCEL, IDNO, IDABORT})
        if (std::find(buttons.begin(), buttons.end(), id) != buttons.end()) return id;
    return buttons.front();
}

// Searches depth first through the submenus. False means either enabled or not found at all, which
// is why TrackPopupMenu asks HasItem first.
bool ItemGreyed(const CMenu& menu, int command) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (CMenu* sub = menu.GetSubMenu(i)) {
            if (ItemGreyed(*sub, command)) return true;
        } else if (menu.GetMenuItemID(i) == command) {
            // Either bit makes the item unavailable to the user, so both count as greyed.
            return menu.GetMenuState(i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED);
        }
    }
    return false;
}

bool HasItem(const CMenu& menu, int command) {
    return menu.GetMenuState(command, MF_BYCOMMAND) != kMenuNotFound;
}

} // namespace

ScriptedResponder::ScriptedResponder(Reporter reporter) : reporter_(std::move(reporter)) {}

// Leftover steps mean the program asked less than the script foresaw. Without a reporter this ends
// the program, as any other problem does.
ScriptedResponder::~ScriptedResponder() {
    if (!steps_.empty())
        Report(std::to_string(steps_.size()) + " scripted answer(s) never asked for, the first a " +
               KindName(steps_.front().kind));
}

void ScriptedResponder::Report(const std::string& problem) {
    if (reporter_) {
        reporter_(problem);
        return;
    }
    std::fprintf(stderr, "scripted responder: %s\n", problem.c_str());
    std::abort();
}

// Matches on the kind alone; texts, captions and template ids are compared by the callers, after
// the step has been taken.
std::optional<ScriptedResponder::Step> ScriptedResponder::Next(Kind kind,
                                                               const std::string& describe) {
    if (steps_.empty()) {
        Report("unexpected " + describe + ": the script has no more answers");
        return std::nullopt;
    }
    // A step of another kind stays at the front. If the script holds one file dialog and a message
    // box comes first, the box is reported and the file dialog that follows still gets its answer.
    if (steps_.front().kind != kind) {
        Report("unexpected " + describe + ": the script expects a " +
               KindName(steps_.front().kind));
        return std::nullopt;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    return step;
}

// The reference points into the queue, so the caller fills the step in at once, before anything
// can consume it.
ScriptedResponder::Step& ScriptedResponder::Push(Kind kind) {
    Step& s = steps_.emplace_back();
    s.kind = kind;
    return s;
}

// Text, caption and buttons stay unset, and MessageBox compares only what is set, so this step
// accepts a message box with any wording.
ScriptedResponder& ScriptedResponder::AnswerMessageBox(int answer) {
    Step& s = Push(Kind::MessageBox);
    s.answer = answer;
    return *this;
}

ScriptedResponder& ScriptedResponder::ExpectMessageBox(std::u16string text, int answer,
                                                       std::optional<std::u16string> caption,
                                                       std::optional<unsigned> buttons) {
    Step& s = Push(Kind::MessageBox);
    s.text = std::move(text);
    s.caption = std::move(caption);
    s.buttons = buttons;
    s.answer = answer;
    return *this;
}

// A filterIndex of 0 leaves the filter that the request came with.
ScriptedResponder& ScriptedResponder::ChooseFile(std::u16string path, int filterIndex) {
    Step& s = Push(Kind::FileDialog);
    s.path = std::move(path);
    s.filterIndex = filterIndex;
    return *this;
}

ScriptedResponder& ScriptedResponder::CancelFileDialog() {
    Push(Kind::FileDialog).cancel = true;
    return *this;
}

// FontDialog copies all three values as they are, so an omitted colour or point size puts 0 into
// the request rather than keeping what was there.
ScriptedResponder& ScriptedResponder::ChooseFont(const LOGFONT& font, COLORREF color,
                                                 int pointSize) {
    Step& s = Push(Kind::FontDialog);
    s.font = font;
    s.color = color;
    s.pointSize = pointSize;
    return *this;
}

ScriptedResponder& ScriptedResponder::CancelFontDialog() {
    Push(Kind::FontDialog).cancel = true;
    return *this;
}

ScriptedResponder& ScriptedResponder::ChooseColor(COLORREF color) {
    Step& s = Push(Kind::ColorDialog);
    s.color = color;
    return *this;
}

ScriptedResponder& ScriptedResponder::CancelColorDialog() {
    Push(Kind::ColorDialog).cancel = true;
    return *this;
}

// The callback edits the request in place, and the dialog then counts as accepted. An empty
// callback accepts the request unchanged.
ScriptedResponder& ScriptedResponder::AnswerPageSetup(std::function<void(PageSetupRequest&)> edit) {
    Step& s = Push(Kind::PageSetup);
    s.pageSetup = std::move(edit);
    return *this;
}

ScriptedResponder& ScriptedResponder::CancelPageSetup() {
    Push(Kind::PageSetup).cancel = true;
    return *this;
}

ScriptedResponder&
ScriptedResponder::AnswerPrintDialog(std::function<void(PrintDialogRequest&)> edit) {
    Push(Kind::PrintDialog).print = std::move(edit);
    return *this;
}

ScriptedResponder& ScriptedResponder::CancelPrintDialog() {
    Push(Kind::PrintDialog).cancel = true;
    return *this;
}

ScriptedResponder& ScriptedResponder::RunDialog(int templateId,
                                                std::function<void(CDialog&)> script) {
    Step& s = Push(Kind::Dialog);
    s.templateId = templateId;
    s.dialog = std::move(script);
    return *this;
}

// The caption is always set here, so it is always compared: an empty one matches only a sheet with
// an empty title.
ScriptedResponder& ScriptedResponder::RunSheet(std::u16string caption,
                                               std::function<void(CPropertySheet&)> script) {
    Step& s = Push(Kind::Sheet);
    s.caption = std::move(caption);
    s.sheet = std::move(script);
    return *this;
}

ScriptedResponder& ScriptedResponder::ChooseFromMenu(int command,
                                                     std::function<void(const CMenu&)> inspect) {
    Step& s = Push(Kind::Menu);
    s.answer = command;
    s.menu = std::move(inspect);
    return *this;
}

int ScriptedResponder::MessageBox(const MessageBoxRequest& request) {
    Question& q = asked_.emplace_back();
    q.kind = Kind::MessageBox;
    q.text = request.text;
    q.caption = request.caption;
    q.type = request.type;
    std::vector<int> buttons = MessageBoxButtons(request.type);
    // The cautious answer is logged before the script is consulted, so the early returns below
    // leave the log in step with what the caller receives.
    q.answer = CautiousAnswer(buttons);
    std::string describe = "message box \"" + base::toUtf8(request.text) + "\"";
    std::optional<Step> step = Next(Kind::MessageBox, describe);
    if (!step) return q.answer;
    // Differences in text, caption or buttons are only reported. The scripted answer is still
    // given afterwards, provided the box has that button.
    if (step->text && *step->text != request.text)
        Report(describe + " where the script expects \"" + base::toUtf8(*step->text) + "\"");
    if (step->caption && *step->caption != request.caption)
        Report(describe + " has the caption \"" + base::toUtf8(request.caption) + "\", not \"" +
               base::toUtf8(*step->caption) + "\"");
    // Only the bits that choose the button set are compared, so an icon or default-button flag
    // makes no difference: MB_YESNO | MB_DEFBUTTON2 matches an expected MB_YESNO.
    if (step->buttons && (*step->buttons & MB_TYPEMASK) != (request.type & MB_TYPEMASK))
        Report(describe + " offers other buttons than the script expects");
    // An answer the box does not offer could never come from a user, for example IDCANCEL for a
    // yes/no box, so the cautious one stands.
    if (std::find(buttons.begin(), buttons.end(), step->answer) == buttons.end()) {
        Report(describe + " has no button for the scripted answer " + std::to_string(step->answer));
        return q.answer;
    }
    q.answer = step->answer;
    return q.answer;
}

bool ScriptedResponder::FileDialog(FileDialogRequest& request) {
    Question& q = asked_.emplace_back();
    q.kind = Kind::FileDialog;
    q.caption = request.title;
    q.type = request.flags;
    q.open = request.open;
    q.filter = request.filter;
    // Logged before the scripted path overwrites the request, so the log keeps the name the
    // program proposed.
    q.path = request.path;
    std::optional<Step> step =
        Next(Kind::FileDialog, request.open ? "Open dialog" : "Save As dialog");
    if (!step || step->cancel) return false;
    request.path = step->path;
    if (step->filterIndex > 0) request.filterIndex = step->filterIndex;
    q.answer = IDOK;
    return true;
}

bool ScriptedResponder::FontDialog(FontDialogRequest& request) {
    // The logged answer stays 0 unless the dialog is accepted, so a cancelled dialog and an
    // unexpected one look alike in the log.
    asked_.emplace_back().kind = Kind::FontDialog;
    std::optional<Step> step = Next(Kind::FontDialog, "font dialog");
    if (!step || step->cancel) return false;
    request.font = step->font;
    request.color = step->color;
    request.pointSize = step->pointSize;
    asked_.back().answer = IDOK;
    return true;
}

bool ScriptedResponder::ColorDialog(ColorDialogRequest& request) {
    asked_.emplace_back().kind = Kind::ColorDialog;
    std::optional<Step> step = Next(Kind::ColorDialog, "colour dialog");
    if (!step || step->cancel) return false;
    request.color = step->color;
    asked_.back().answer = IDOK;
    return true;
}

bool ScriptedResponder::PageSetupDialog(PageSetupRequest& request) {
    asked_.emplace_back().kind = Kind::PageSetup;
    std::optional<Step> step = Next(Kind::PageSetup, "page-setup dialog");
    if (!step || step->cancel) return false;
    if (step->pageSetup) step->pageSetup(request);
    asked_.back().answer = IDOK;
    return true;
}

bool ScriptedResponder::PrintDialog(PrintDialogRequest& request) {
    Question& q = asked_.emplace_back();
    q.kind = Kind::PrintDialog;
    // Copied before the callback edits the request, so the log shows the settings as the program
    // offered them.
    q.print = request;
    std::optional<Step> step = Next(Kind::PrintDialog, "print dialog");
    if (!step || step->cancel) return false;
    if (step->print) step->print(request);
    asked_.back().answer = IDOK;
    return true;
}

// Lets the script act on a modal window, then runs waiting messages as a modal loop would; a
// window the script left open is reported and cancelled. The end code, or nothing when the
// window went away.
template <typename Window, typename Script, typename Cancel>
std::optional<int> Drive(Window& w, const Script* script, const Cancel& cancel,
                         const std::function<void(const std::string&)>& report,
                         const std::string& describe) {
    // The handle is taken first because the script may destroy the window. Afterwards w may be
    // touched only while the handle still maps to it.
    HWND self = w.GetSafeHwnd();
    if (script && *script) (*script)(w);
    // A window that has already ended needs no more messages. For one still open, a waiting
    // message may be what ends it.
    if (CWnd::FromHandle(self) == &w && !w.IsEnded()) PumpMessages();
    // Checked again because the messages just run may have destroyed the window too.
    if (CWnd::FromHandle(self) != &w) return std::nullopt;
    if (!w.IsEnded()) {
        // With no script the mismatch has been reported already, so the window is cancelled
        // without a second report.
        if (script) report(describe + " was left open by its script");
        cancel(w);
    }
    return w.GetResult();
}

void ScriptedResponder::RunModal(CDialog& dialog) {
    // The index outlives q: a script that opens a message box appends to asked_, which may
    // reallocate and leave q dangling. After Drive the entry is reached by index only.
    std::size_t index = asked_.size();
    Question& q = asked_.emplace_back();
    q.kind = Kind::Dialog;
    q.templateId = dialog.GetTemplateId();
    q.caption = dialog.GetWindowText();
    std::string describe = "dialog " + std::to_string(dialog.GetTemplateId());
    std::optional<Step> step = Next(Kind::Dialog, describe);
    if (step && step->templateId != dialog.GetTemplateId()) {
        Report(describe + " where the script expects dialog " + std::to_string(step->templateId));
        // Next has already removed the step, so it is used up. Without it Drive gets no script and
        // cancels the dialog, rather than running a script meant for another one.
        step.reset();
    }
    auto result = Drive(
        dialog, step ? &step->dialog : nullptr, [](CDialog& d) { d.EndDialog(IDCANCEL); },
        [this](const std::string& p) { Report(p); }, describe);
    // When the window went away there is no end code, and the logged answer stays 0.
    if (result) asked_[index].answer = *result;
}

void ScriptedResponder::RunModal(CPropertySheet& sheet) {
    std::size_t index = asked_.size();
    Question& q = asked_.emplace_back();
    q.kind = Kind::Sheet;
    q.caption = sheet.GetTitle();
    std::string describe = "property sheet \"" + base::toUtf8(sheet.GetTitle()) + "\"";
    std::optional<Step> step = Next(Kind::Sheet, describe);
    if (step && step->caption && *step->caption != sheet.GetTitle()) {
        Report(describe + " where the script expects \"" + base::toUtf8(*step->caption) + "\"");
        step.reset();
    }
    // Cancel is pressed first so that the sheet goes through its own button handling; EndDialog is
    // used only if that did not end it.
    auto cancel = [](CPropertySheet& s) {
        s.PressButton(PSBTN_CANCEL);
        if (!s.IsEnded()) s.EndDialog(IDCANCEL);
    };
    auto result = Drive(
        sheet, step ? &step->sheet : nullptr, cancel, [this](const std::string& p) { Report(p); },
        describe);
    if (result) asked_[index].answer = *result;
}

int ScriptedResponder::TrackPopupMenu(CMenu& menu, unsigned, CPoint, CWnd*) {
    // An index again, since the inspect callback may itself cause questions that grow asked_.
    std::size_t index = asked_.size();
    Question& q = asked_.emplace_back();
    q.kind = Kind::Menu;
    q.menu = menu;
    std::optional<Step> step = Next(Kind::Menu, "context menu");
    if (!step) return 0;
    if (step->menu) step->menu(menu);
    // 0 dismisses the menu and needs no matching item. Any other command must be present and
    // enabled, or the call returns 0 as if the menu had been dismissed.
    if (step->answer != 0 && (!HasItem(menu, step->answer) || ItemGreyed(menu, step->answer))) {
        Report("the scripted choice " + std::to_string(step->answer) +
               " is not an enabled item of the context menu");
        return 0;
    }
    asked_[index].answer = step->answer;
    return step->answer;
}

} // namespace platform
