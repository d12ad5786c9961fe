/*
 * Gathers input, number, tree and file helpers into free functions that keep no state of their
 * own. Typed text goes through EnteredNumber, to which ParseNumberOrKeep adds the message and the
 * old value; in the other direction, the text functions test a value as it will be shown and
 * choose between the short form and the ordinary one. The file functions work on theAnalysis
 * instead: the open dialog stores the chosen path there and may pass it on to OpenModelFile, which
 * closes the analysis's open file before it tries the new one.
 */
#include "app/shell/UiFunctions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>

#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/replacefile.h"
#include "base/text.h"
#include "model/core/analysis.h"
#include "model/core/dllfile.h"
#include "model/core/measure.h"
#include "model/core/member.h"
#include "model/core/qzutil.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "platform/core/CEdit.h"
#include "platform/core/CMenu.h"
#include "platform/core/CWinApp.h"
#include "platform/core/CommonDialogs.h"
#include "platform/core/MessageQueue.h"

const char16_t kModelFileFilter[] = u"Corvane Files|*.qz*||";

namespace {

std::u16string CurrentFolder() {
    // The error_code overload reports failure without throwing; a working folder that cannot be
    // read gives an empty text.
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::u16string() : base::fromUtf8(cwd.string());
}

std::u16string FilterOrModel(std::u16string_view filter) {
    return filter.empty() ? std::u16string(kModelFileFilter) : std::u16string(filter);
}

// A path that cannot be examined counts as absent, since exists gives false on an error.
bool FileExists(const std::u16string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(base::toUtf8(path)), ec);
}

// Changes ASCII letters only, which is enough to compare an extension with ".QZN".
std::u16string Upper(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

// A null piece holds no group numbers, so callers may pass one without testing it.
bool HasGroupNumbers(sufrng* piece) {
    return piece && (piece->grpu() || piece->grpl());
}

} // namespace

// ---- message boxes ----

int ShowError(std::u16string_view text) {
    return MessageBox(nullptr, text, u"Error", MB_ICONERROR | MB_OK);
}

int AskYesNoCancel(std::u16string_view text) {
    return MessageBox(nullptr, text, u"", MB_ICONQUESTION | MB_YESNOCANCEL);
}

int ConfirmBox(std::u16string_view text) {
    return MessageBox(nullptr, text, u"Confirm", MB_ICONWARNING | MB_OKCANCEL);
}

// ---- numbers and checks ----

std::optional<double> EnteredNumber(std::u16string_view text) {
    std::size_t end = 0;
    const double value = base::parseDouble(text, &end);
    // wcstod's spellings of infinity, not-a-number and hexadecimal numbers are no one's entry
    // of a level or weight; an overflow is no number either.
    const bool hex = text.substr(0, end).find_first_of(u"xX") != std::u16string_view::npos;
    // The parser must have used the whole text: for "12 kg" it stops after 2 of 5 characters, so
    // there is no number. The empty text has end equal to its size, both 0, and needs the test for
    // end > 0.
    if (end > 0 && end == text.size() && std::isfinite(value) && !hex) return value;
    return std::nullopt;
}

double ParseNumberOrKeep(std::u16string_view text, double old, bool* kept) {
    const std::optional<double> value = EnteredNumber(text);
    if (kept) *kept = !value;
    if (value) return *value;
    ShowError(u"Data entry error.  Old value kept");
    return old;
}

bool TextEdited(const CWnd* control) {
    if (!control) return false;
    const auto* edit = dynamic_cast<const CEdit*>(control);
    return !edit || edit->GetModify();
}

namespace {

// The short form of a shown value beyond meaning: as many significant digits as the decimals
// shown, and at least two.
std::u16string ShortForm(double shown, int decimals) {
    // The precision of %g counts significant digits: with 2 decimals 1.23456e22 becomes "1.23e+22"
    // after a leading blank, and with 0 decimals two digits remain.
    return base::format(u"% .*g", std::max(decimals, 1) + 1, shown);
}

bool Meaningless(double shown) {
    // The comparison is negated so that a NaN, which is not less than anything, also takes the
    // short form.
    return !(std::fabs(shown) < kMeaninglessShown);
}

} // namespace

const std::u16string& UtilityText(double u, analysis* a, std::u16string& out) {
    // Maps 0 to the low end and 1 to the high end: on a scale from 0 to 100, 0.25 is shown as 25.
    // This value only chooses the form; strutext gets the unscaled u.
    const double shown = a->uscalelow + (a->uscalehigh - a->uscalelow) * u;
    if (Meaningless(shown)) return out = ShortForm(shown, a->udecimals);
    return strutext(u, a, out);
}

std::u16string UtilityText(double u, analysis* a) {
    std::u16string text;
    UtilityText(u, a, text);
    return text;
}

std::u16string DecimalsText(double value, int decimals) {
    if (Meaningless(value)) return ShortForm(value, decimals);
    return base::format(u"% -.*f", decimals, value);
}

std::u16string WeightText(double w, bool percent, analysis* a) {
    // The limit applies to the number shown, so a weight of 2e7 takes the short form as a
    // percentage (2e9) but not as a plain weight.
    const double shown = percent ? 100.0 * w : w;
    if (Meaningless(shown)) return ShortForm(shown, a->wdecimals);
    // The block from strw has to be released with dllfree, so its text is copied out first; a null
    // block gives an empty text.
    char16_t* block = strw(w, percent, a);
    std::u16string text = block ? block : u"";
    dllfree(block);
    return text;
}

bool IsNumberText(std::u16string_view text) {
    if (text.empty()) return false;
    int dots = 0, exponents = 0;
    for (char16_t c : text) {
        if (c == u'.') {
            ++dots;
        } else if (c == u'E' || c == u'e') {
            ++exponents;
        } else if (c != u' ' && c != u'+' && c != u'-' && (c < u'0' || c > u'9')) {
            return false;
        }
    }
    // The counts refuse "1.2.3", but text of blanks alone passes, so this test does not replace
    // EnteredNumber.
    return dots <= 1 && exponents <= 1;
}

bool ConfirmOverwriteGroupSuf(sufrng* first, sufrng* second) {
    if (!HasGroupNumbers(first) && !HasGroupNumbers(second)) return true;
    // No and Cancel both refuse, and neither piece has been touched yet. Yes converts both given
    // pieces, even when only one holds group numbers.
    if (AskYesNoCancel(u"Overwrite group assessment?") != IDYES) return false;
    // The consensus values stay as plain numbers.
    if (first) first->setnum(0, 0);
    if (second) second->setnum(0, 0);
    return true;
}

void WaitMilliseconds(unsigned milliseconds) {
    // Handlers can run during the wait, so whatever the caller read before it may have changed
    // afterwards.
    platform::WaitFor(milliseconds);
}

// ---- menus and trees ----

void UpdateMenuCommandUI(CCmdTarget* target, CMenu* menu) {
    if (menu) UpdateMenuUI(*menu, target, false);
}

HTREEITEM FindTreeItemBelow(const CTreeCtrl& tree, std::u16string_view text, HTREEITEM item) {
    if (!item) return nullptr;
    // The item is tested before its children, so a parent wins over a descendant with the same
    // text.
    if (tree.GetItemText(item) == text) return item;
    for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
        if (HTREEITEM found = FindTreeItemBelow(tree, text, child)) return found;
    return nullptr;
}

HTREEITEM FindTreeItemByText(const CTreeCtrl& tree, std::u16string_view text) {
    // A tree can have several roots, and FindTreeItemBelow does not visit the siblings of the item
    // it starts from.
    for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root))
        if (HTREEITEM found = FindTreeItemBelow(tree, text, root)) return found;
    return nullptr;
}

// ---- files ----

PathParts SplitPath(std::u16string_view path) {
    PathParts parts;
    std::size_t slash = path.find_last_of(u'/');
    std::size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
    parts.folder = std::u16string(path.substr(0, nameStart));
    std::u16string_view file = path.substr(nameStart);
    // The dot is sought in the file's name only, so dots in folders do not count:
    // "/v1.2/plan.old.qz" gives "/v1.2/", "plan.old" and ".qz". Without a dot, npos makes the
    // whole name the middle part.
    std::size_t dot = file.find_last_of(u'.');
    parts.name = std::u16string(file.substr(0, dot));
    if (dot != std::u16string_view::npos) parts.ext = std::u16string(file.substr(dot));
    return parts;
}

std::u16string StripExtension(std::u16string_view path) {
    PathParts parts = SplitPath(path);
    return parts.folder + parts.name;
}

std::FILE* OpenModelFile(std::u16string_view path, bool offerReadOnly) {
    qznanalysis* a = theAnalysis;
    if (!a) return nullptr;
    a->closereadfp();
    std::u16string name(path);
    // Cleared first, so that a failure that sets no errno is not reported with the reason of an
    // earlier call.
    errno = 0;
    a->openreadfp(name.c_str(), u"r+b", SH_DENYWR);
    a->readOnly = false;
    if (a->readfp) return a->readfp;
    // Why the last open failed; nothing when the user declined the file read-only.
    int why = errno;
    if (offerReadOnly) {
        errno = 0;
        // The read-only open is tried before the question, so the user is asked only when the
        // answer Yes can be carried out.
        a->openreadfp(name.c_str(), u"rb", SH_DENYNO);
        why = errno;
        if (a->readfp) {
            // A declined offer still reaches the message below, but without a reason.
            why = 0;
            if (AskYesNoCancel(u"Open for read only?") == IDYES) {
                a->readOnly = true;
                return a->readfp;
            }
            a->closereadfp();
        }
    }
    ShowError(base::withreadreason(u"Could not open file", why));
    return a->readfp;
}

std::FILE* OpenModelFileDialog(std::u16string_view filter, std::u16string* path, bool open,
                               bool offerReadOnly) {
    qznanalysis* a = theAnalysis;
    if (!a) return nullptr;
    CFileDialog dialog(true, {}, a->fullpath,
                       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_SHAREAWARE,
                       FilterOrModel(filter));
    dialog.m_ofn.initialDir = CurrentFolder();
    if (dialog.DoModal() != IDOK) return nullptr;
    // Path and title are stored before the open, so they name the chosen file even when opening it
    // fails.
    a->fullpath = dialog.GetPathName();
    a->filename = dialog.GetFileName();
    if (path) *path = a->fullpath;
    if (!open) return nullptr;
    return OpenModelFile(a->fullpath, offerReadOnly);
}

std::FILE* SaveOutputFileDialog(std::FILE** file, std::u16string_view filter,
                                std::u16string_view defaultExt, std::u16string* path) {
    qznanalysis* a = theAnalysis;
    if (!file || !a) return nullptr;
    std::u16string ext = defaultExt.empty() ? std::u16string(u"QZN") : std::u16string(defaultExt);
    PathParts proposed = SplitPath(a->fullpath);
    // Proposes the model's own name with the output's extension: "/w/plan.qz" and "emf" offer
    // "/w/plan.emf".
    proposed.ext = u"." + ext;
    CFileDialog dialog(false, {}, proposed.Joined(), OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       FilterOrModel(filter));
    dialog.m_ofn.initialDir = CurrentFolder();
    if (dialog.DoModal() != IDOK) return nullptr;

    // The caller's previous file goes now; the variable must not keep pointing at it.
    if (*file) {
        // Cancel has returned before this point and leaves the old file open. A declined overwrite
        // comes later, when the old file is already closed.
        dllfclose(*file);
        *file = nullptr;
    }
    PathParts chosen = SplitPath(dialog.GetPathName());
    // The extension is completed before the existence test, so the question names the file that
    // will be opened. With other default extensions a bare name stays bare.
    if (chosen.ext.empty() && ext == u"QZN") chosen.ext = u".QZN";
    if (chosen.ext.empty() && ext == u"emf") chosen.ext = u".emf";
    std::u16string target = chosen.Joined();
    // The question must come before the open, because mode "w+b" empties an existing file.
    if (FileExists(target) && AskYesNoCancel(base::format(u"%s%s already exists. Overwrite?",
                                                          chosen.name, chosen.ext)) != IDYES)
        return nullptr;

    *file = _dllfsopen(target.c_str(), u"w+b", SH_DENYWR);
    if (!*file) {
        ShowError(u"Could not open file for writing");
    } else if (ext == u"QZN" || Upper(chosen.ext) == u".QZN") {
        a->fullpath = chosen.folder + chosen.name + u".QZN";
        a->filename = chosen.name + u".QZN";
    }
    // Set even when the open failed, so only the returned file tells whether there is one to
    // write.
    if (path) *path = target;
    return *file;
}

// ---- report lines ----

namespace {

constexpr std::size_t kReportLineLimit = 1020;

std::u16string MemberLine(member& m, double inA, double inB) {
    std::u16string name = m.name(); // the shared buffers: one copy at a time
    std::u16string units = m.getunits();
    std::u16string line = base::format(u"%s (%s)\t%g\t%g", name, units, inA, inB);
    // The cut falls on the finished line, so a very long name pushes the units and levels off its
    // end.
    return line.substr(0, kReportLineLimit);
}

} // namespace

void DescribeTradeoff(trade& tradeoff, std::vector<std::u16string>& lines) {
    if (!tradeoff.mem1 || !tradeoff.mem2) {
        lines.emplace_back(u"tradeoff not assessed yet");
        return;
    }
    lines.push_back(MemberLine(*tradeoff.mem1, tradeoff.levA1, tradeoff.levB1));
    lines.push_back(MemberLine(*tradeoff.mem2, tradeoff.levA2, tradeoff.levB2));
}

// ---- counts ----

int CountFlagMeasures(const analysis& a) {
    int count = 0;
    for (int i = 0; i < a.nummeas(); ++i)
        if (a.m(i)->flagmode == 1) ++count;
    return count;
}

int CountMatrixColumns() {
    // Gives 0 while there is no analysis, so callers need no null test for it.
    return theAnalysis ? theAnalysis->numMeasAndCats() : 0;
}
