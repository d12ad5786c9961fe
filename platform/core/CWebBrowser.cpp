/*
 * Shows local help pages: an address becomes a file, the file a parsed page, and the page is what
 * gets searched and printed. Navigate, GoBack and GoForward move position_ within history_ and end
 * in Show, which replaces the address, source, parsed page and searchable text together and drops
 * the find hit, an offset into the old text. A page that cannot be shown is replaced by a
 * generated one that says why, with found_ false, so history and drawing need no error path. Keys
 * are taken in PreTranslateMessage, before the page or the find bar handles them.
 */
#include "platform/core/CWebBrowser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/text.h"
#include "platform/core/CDC.h"
#include "platform/core/CEdit.h"
#include "platform/core/CWinApp.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Services.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFindBarId = 1;
constexpr int kFindBarHeight = 26;
// A page larger than this is no help page: it is not read.
constexpr std::uintmax_t kLargestPage = 4u << 20;

fs::path PathOf(std::u16string_view text) {
    return fs::path(base::toUtf8(text));
}

std::u16string TextOf(const fs::path& path) {
    return base::fromUtf8(path.string());
}

// Folds A to Z and the Latin-1 capitals, so 0xC4 becomes 0xE4; 0xD7 is the multiplication sign and
// has no small form. One character always gives one character, so offsets in folded text hold for
// the unfolded text too.
char16_t Folded(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    return c;
}

std::u16string FoldCase(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        c = Folded(c);
    return out;
}

std::u16string Quoted(std::u16string_view text) {
    return u"\u201C" + std::u16string(text) + u"\u201D";
}

std::u16string NotFoundPage(std::u16string_view heading, std::u16string_view text) {
    // Both texts are escaped because they can quote an address, whose "<" or "&" would otherwise
    // be read as markup.
    std::u16string h = platform::EscapeHtml(heading);
    return u"<html><head><title>" + h + u"</title></head><body><h1>" + h + u"</h1><p>" +
           platform::EscapeHtml(text) + u"</p></body></html>";
}

// A scheme such as "its:" or "http:" before the first "/".
bool HasScheme(std::u16string_view url) {
    std::size_t colon = url.find(u':');
    // One letter before the colon is a drive, as in "c:/help", and not a scheme. A "/" before the
    // colon fails the character test below.
    if (colon == std::u16string_view::npos || colon < 2) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        char16_t c = url[i];
        bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter && !(i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-')))
            return false;
    }
    return true;
}

// The topic's path inside the folder, its "." and ".." taken away; nothing when it would
// leave the folder.
std::optional<std::u16string> TopicPath(std::u16string_view topic) {
    // Parts are collected and joined again: "/a/./b/../c.htm" becomes "/a/c.htm". Both kinds of
    // slash separate parts, and empty parts vanish, so the result starts with one "/" and has no
    // doubled ones.
    std::vector<std::u16string> parts;
    std::size_t i = 0;
    while (i <= topic.size()) {
        std::size_t end = topic.find_first_of(u"/\\", i);
        if (end == std::u16string_view::npos) end = topic.size();
        std::u16string_view part = topic.substr(i, end - i);
        if (part == u"..") {
            // Refused as soon as ".." has no part left to remove, even if later parts would lead
            // back into the folder.
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.emplace_back(part);
        }
        i = end + 1;
    }
    // An empty topic, or one that reduces to the folder itself, names no page.
    if (parts.empty()) return std::nullopt;
    std::u16string path;
    for (const std::u16string& p : parts)
        path += u"/" + p;
    return path;
}

std::u16string_view TrimTopic(std::u16string_view topic) {
    while (!topic.empty() && (topic.back() == u' ' || topic.back() == u'\t'))
        topic.remove_suffix(1);
    return topic;
}

CWebBrowser::Loaded ReadPage(const fs::path& file, std::u16string_view asked) {
    CWebBrowser::Loaded page;
    std::error_code error;
    // An empty path, which Load passes for a refused topic, is no regular file and so ends here,
    // as does a directory.
    if (!fs::is_regular_file(file, error)) {
        page.html = NotFoundPage(u"Page not found",
                                 u"The help has no page for the topic " + Quoted(asked) + u".");
        return page;
    }
    // On an error file_size returns the largest uintmax_t, so a file whose size cannot be read
    // gets this page too.
    if (fs::file_size(file, error) > kLargestPage || error) {
        page.html = NotFoundPage(u"Page not shown", u"The page " + Quoted(asked) +
                                                        u" is too large to be a help page.");
        return page;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    page.found = true;
    page.file = TextOf(file);
    page.html = base::fromUtf8(bytes);
    return page;
}

// "its:<folder>::<topic>" split into folder and topic; false when it is not such an address.
bool SplitHelpAddress(std::u16string_view url, std::u16string_view& folder,
                      std::u16string_view& topic) {
    if (url.substr(0, 4) != u"its:") return false;
    std::u16string_view rest = url.substr(4);
    // The last "::" splits, so the folder may contain one itself: "its:/help::/a.htm#b" gives
    // "/help" and "/a.htm#b". Both results point into url and live no longer than it does; on
    // false they are left as they were.
    std::size_t split = rest.rfind(u"::");
    if (split == std::u16string_view::npos) return false;
    folder = rest.substr(0, split);
    topic = rest.substr(split + 2);
    return true;
}

std::u16string WithoutAnchor(std::u16string_view url) {
    return std::u16string(url.substr(0, url.find(u'#')));
}

// Prints the page's blocks as wrapped lines, page after page.
class PagePrinter {
public:
    // Lengths follow the printer's resolution: at 600 dots per inch the margin is half an inch,
    // 300 dots. The lower bounds keep the resolution at 1 or more and the text at least an inch
    // wide, however small the page. The printer keeps references to both arguments, which must
    // outlive it.
    PagePrinter(CDC& dc, const platform::HtmlPage& page) : dc_(dc), page_(page) {
        dpi_ = std::max(dc.GetDeviceCaps(LOGPIXELSY), 1);
        margin_ = dpi_ / 2;
        width_ = std::max(dc.GetDeviceCaps(HORZRES) - 2 * margin_, dpi_);
        bottom_ = dc.GetDeviceCaps(VERTRES) - margin_;
    }

    // Keeps the order a print job needs: the document, a page, the blocks, the end of the page,
    // the end of the document. Any step that fails goes through Failed, which aborts the job.
    bool Run(std::u16string_view title, std::u16string& error) {
        if (dc_.StartDoc(title) <= 0) return Failed(error);
        if (!NewPage()) return Failed(error);
        for (const platform::HtmlBlock& block : page_.blocks)
            if (!Block(block)) return Failed(error);
        if (dc_.EndPage() <= 0 || dc_.EndDoc() <= 0) return Failed(error);
        return true;
    }

private:
    bool Failed(std::u16string& error) {
        // The reason is fetched before AbortDoc, which could change what the printer reports.
        if (platform::Printer* p = dc_.GetPrinter()) error = p->Error();
        dc_.AbortDoc();
        return false;
    }

    bool NewPage() {
        y_ = margin_;
        return dc_.StartPage() > 0;
    }

    void UseFont(const platform::HtmlBlock& block) {
        // Point sizes by heading level, with 0 for plain text. A negative lfHeight asks for the
        // height of the characters: a level 1 heading at 300 dots per inch gets -(16 * 300 / 72),
        // which is -66.
        static const int points[] = {11, 16, 14, 12, 12, 11, 11};
        LOGFONT lf;
        lf.lfHeight = -(points[std::clamp(block.heading, 0, 6)] * dpi_ / 72);
        lf.lfWeight = block.heading > 0 ? FW_BOLD : FW_NORMAL;
        lf.lfFaceName = u"Arial";
        CFont font;
        font.CreateFontIndirect(&lf);
        dc_.SelectObject(font);
    }

    bool Block(const platform::HtmlBlock& block) {
        UseFont(block);
        TEXTMETRIC tm;
        dc_.GetTextMetrics(&tm);
        int line = std::max(tm.tmHeight, 1);
        // List items move in by a quarter of an inch, and their wrapping width shrinks by as much,
        // so the right edge stays the same.
        int indent = block.item ? dpi_ / 4 : 0;
        std::u16string text = block.item ? u"\u2022 " + block.text : block.text;
        for (const std::u16string& l : Wrap(text, width_ - indent)) {
            // The break comes before a line that would cross the bottom margin; NewPage sets y_
            // back to the top for it. A block may therefore continue over several pages.
            if (y_ + line > bottom_ && (dc_.EndPage() <= 0 || !NewPage())) return false;
            dc_.TextOut(margin_ + indent, y_, l);
            y_ += line;
        }
        // Half a line separates blocks; a block without text leaves just this gap.
        y_ += line / 2;
        return true;
    }

    // Fills each line with as many words as fit, measured in the font now selected, so UseFont has
    // to run first.
    std::vector<std::u16string> Wrap(std::u16string_view text, int width) const {
        std::vector<std::u16string> lines;
        std::u16string current;
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t end = text.find(u' ', i);
            if (end == std::u16string_view::npos) end = text.size();
            std::u16string word(text.substr(i, end - i));
            std::u16string tried = current.empty() ? word : current + u" " + word;
            // A word wider than the line is not cut: with current empty it is taken whatever its
            // width, and the next word starts a new line.
            if (!current.empty() && dc_.GetTextExtent(tried).cx > width) {
                lines.push_back(current);
                current = word;
            } else {
                current = tried;
            }
            i = end + 1;
        }
        if (!current.empty()) lines.push_back(current);
        return lines;
    }

    CDC& dc_;
    const platform::HtmlPage& page_;
    int dpi_ = 96;
    int margin_ = 0;
    int width_ = 0;
    int bottom_ = 0;
    int y_ = 0;
};

void ReportPagePrintFailure(std::u16string_view reason) {
    std::u16string text = u"The page could not be printed.";
    if (!reason.empty()) text += u"\n" + std::u16string(reason);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CWebBrowser::CWebBrowser() = default;

CWebBrowser::~CWebBrowser() {
    // The window is destroyed while the find bar's object still exists, since its child window
    // goes with it. The object is then freed here, as this class owns it.
    if (IsWindow()) DestroyWindow();
    delete findBar_;
}

bool CWebBrowser::Create(CWnd* parent, const CRect& rect, int id, unsigned style) {
    return CWnd::Create({}, style, rect, parent, id);
}

const CommandMap& CWebBrowser::GetCommandMap() const {
    using M = CommandMap;
    // Built on the first call and shared by all browsers; commands not listed here fall to the
    // base's map.
    static const M map(CWnd::GetCommandMap(),
                       {
                           M::On(ID_FILE_PRINT, &CWebBrowser::OnPrint),
                           M::On(ID_BROWSER_BACK, &CWebBrowser::OnBack),
                           M::On(ID_BROWSER_FORWARD, &CWebBrowser::OnForward),
                           M::On(ID_BROWSER_FIND, &CWebBrowser::OnFind),
                           M::On(ID_BROWSER_FIND_NEXT, &CWebBrowser::OnFindNext),
                           M::OnUpdate(ID_BROWSER_BACK, &CWebBrowser::OnUpdateBack),
                           M::OnUpdate(ID_BROWSER_FORWARD, &CWebBrowser::OnUpdateForward),
                           M::OnControl(EN_CHANGE, kFindBarId, &CWebBrowser::OnFindChanged),
                       });
    return map;
}

CWebBrowser::Loaded CWebBrowser::Load(std::u16string_view url) {
    std::u16string_view folder, topic;
    if (SplitHelpAddress(url, folder, topic)) {
        std::u16string_view trimmed = TrimTopic(topic);
        std::u16string_view anchor;
        if (std::size_t hash = trimmed.find(u'#'); hash != std::u16string_view::npos) {
            // The anchor is cut off before the path is built, since it names a place in the page
            // and is no part of the file's name.
            anchor = trimmed.substr(hash + 1);
            trimmed = trimmed.substr(0, hash);
        }
        std::error_code error;
        // A missing folder gets its own page, so the reader can tell missing help from a missing
        // topic.
        if (folder.empty() || !fs::is_directory(PathOf(folder), error)) {
            Loaded missing;
            missing.html =
                NotFoundPage(u"Help not found", u"The help folder " + Quoted(folder) +
                                                    u" cannot be found, so the topic " +
                                                    Quoted(trimmed) + u" cannot be shown.");
            return missing;
        }
        std::optional<std::u16string> path = TopicPath(trimmed);
        Loaded page = path ? ReadPage(PathOf(std::u16string(folder) + *path), trimmed)
                           : ReadPage(fs::path(), trimmed);
        page.anchor = anchor;
        return page;
    }
    // "file:" also counts as a scheme, so it is let through by name; an address such as "http:"
    // ends here without being opened.
    if (HasScheme(url) && url.substr(0, 5) != u"file:") {
        Loaded other;
        other.html = NotFoundPage(u"Page not shown", u"The help shows only its own pages; " +
                                                         Quoted(url) + u" is not one of them.");
        return other;
    }
    std::u16string path = url.substr(0, 7) == u"file://" ? std::u16string(url.substr(7))
                          : url.substr(0, 5) == u"file:" ? std::u16string(url.substr(5))
                                                         : std::u16string(url);
    std::u16string anchor;
    if (std::size_t hash = path.find(u'#'); hash != std::u16string::npos) {
        anchor = path.substr(hash + 1);
        path.resize(hash);
    }
    Loaded page = ReadPage(PathOf(path), path);
    page.anchor = anchor;
    return page;
}

// Turns a link into a full address, seen from the page at base. The order matters: an anchor, a
// file address and another scheme have to be recognised before the rest is taken as a relative
// path.
std::u16string CWebBrowser::Resolve(std::u16string_view base, std::u16string_view href) {
    std::u16string_view folder, topic;
    bool help = SplitHelpAddress(base, folder, topic);
    if (href.empty()) return std::u16string(base);
    if (href[0] == u'#') return WithoutAnchor(base) + std::u16string(href);
    if (href.substr(0, 5) == u"file:") {
        std::u16string path(href.substr(href.substr(0, 7) == u"file://" ? 7 : 5));
        std::u16string inside = std::u16string(folder) + u"/";
        if (help && path.substr(0, inside.size()) == inside)
            return u"its:" + std::u16string(folder) + u"::/" + path.substr(inside.size());
        return path;
    }
    if (HasScheme(href)) return std::u16string(href);
    if (help) {
        if (href[0] == u'/') return u"its:" + std::u16string(folder) + u"::" + std::u16string(href);
        // The link replaces the part after the last "/": from "/guide/a.htm", "b.htm" leads to
        // "/guide/b.htm". Without a "/" rfind gives npos, and adding 1 makes it 0, so nothing is
        // put in front. Any ".." stays until TopicPath takes it away on loading.
        std::u16string here = WithoutAnchor(TrimTopic(topic));
        return u"its:" + std::u16string(folder) + u"::" + here.substr(0, here.rfind(u'/') + 1) +
               std::u16string(href);
    }
    if (href[0] == u'/') return std::u16string(href);
    std::u16string here = WithoutAnchor(base);
    return here.substr(0, here.rfind(u'/') + 1) + std::u16string(href);
}

HRESULT CWebBrowser::Navigate(std::u16string_view url) {
    if (!IsWindow()) return E_FAIL;
    navigations_.emplace_back(url);
    // Going somewhere new drops the entries ahead: A, B, C standing at B becomes A, B, D. The
    // check is for the first navigation, where resizing to position_ + 1 would leave a blank entry
    // in front.
    if (!history_.empty()) history_.resize(position_ + 1);
    history_.emplace_back(url);
    position_ = history_.size() - 1;
    Show(history_.back());
    return S_OK;
}

void CWebBrowser::FollowLink(std::u16string_view href) {
    Navigate(Resolve(url_, href));
}

bool CWebBrowser::GoBack() {
    if (!CanGoBack()) return false;
    --position_;
    Show(history_[position_]);
    return true;
}

bool CWebBrowser::GoForward() {
    if (!CanGoForward()) return false;
    ++position_;
    Show(history_[position_]);
    return true;
}

void CWebBrowser::Show(const std::u16string& url) {
    Loaded page = Load(url);
    url_ = url;
    file_ = std::move(page.file);
    html_ = std::move(page.html);
    anchor_ = std::move(page.anchor);
    found_ = page.found;
    page_ = platform::ParseHtml(html_);
    // Folded once for each page, so a search folds nothing but its own term.
    text_ = FoldCase(page_.PlainText());
    findHit_.reset();
    ++pageCount_;
    // Comes last, so that whoever reacts finds address, page and text belonging together.
    NotifyChanged(platform::WindowChange::Content);
}

// Searches the folded page text and wraps at its ends. With again set it goes on from the current
// hit, otherwise from the top, or from the end when going backwards. Returns false, with no hit
// left, for an empty or absent term.
bool CWebBrowser::FindText(std::u16string_view text, bool again, bool previous) {
    findWhat_ = std::u16string(text);
    findBackward_ = previous;
    findAgain_ = again;
    ++findCount_;
    std::u16string what = FoldCase(text);
    // The hit to go on from, npos for none: a plain position, since gcc cannot see that a
    // copied optional is set where it is read.
    constexpr std::size_t kNone = std::u16string::npos;
    const std::size_t from = again && findHit_ ? *findHit_ : kNone;
    findHit_.reset();
    if (!what.empty() && what.size() <= text_.size()) {
        std::size_t hit = kNone;
        if (!previous) {
            // Going on one character past the start of the hit also finds overlapping ones: "aa"
            // in "aaa" is found at 0, then at 1, then at 0 again.
            hit = text_.find(what, from == kNone ? 0 : from + 1);
            if (hit == std::u16string::npos) hit = text_.find(what);
        } else {
            // Before a hit at 0 there is nothing, so that case goes straight to the last hit on
            // the page.
            if (from != kNone && from > 0) hit = text_.rfind(what, from - 1);
            if (hit == std::u16string::npos) hit = text_.rfind(what);
        }
        if (hit != std::u16string::npos) findHit_ = hit;
    }
    NotifyChanged(platform::WindowChange::Selection);
    return findHit_.has_value();
}

void CWebBrowser::ShowFindBar(bool show) {
    if (show && !findBar_) {
        findBar_ = new CEdit;
        if (!findBar_->Create(WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, CRect(), this,
                              kFindBarId)) {
            delete findBar_;
            findBar_ = nullptr;
            return;
        }
        // findShown_ is still false here, so OnFindChanged would ignore a change caused by filling
        // in the last term.
        findBar_->SetWindowText(findWhat_);
    }
    if (!findBar_ || findShown_ == show) {
        // Asking for a bar that is already open moves the focus to it and leaves its text and
        // selection alone.
        if (show && findBar_) findBar_->SetFocus();
        return;
    }
    findShown_ = show;
    LayOut();
    findBar_->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show) {
        findBar_->SetFocus();
        // The old term is selected, so that typing replaces it.
        findBar_->SetSel(0, -1);
    } else if (GetFocus() == findBar_) {
        SetFocus();
    }
    NotifyChanged(platform::WindowChange::Content);
}

void CWebBrowser::OnFindChanged() {
    // Searches from the top at each change of the text, as again is not set.
    if (findBar_ && findShown_) FindText(findBar_->GetWindowText());
}

void CWebBrowser::OnFindNext() {
    if (findWhat_.empty()) {
        ShowFindBar(true);
        return;
    }
    FindText(findWhat_, true);
}

CRect CWebBrowser::PageRect() const {
    CRect r;
    GetClientRect(&r);
    // The find bar takes its strip from the bottom. In a window lower than the bar the page's area
    // is empty rather than upside down; LayOut uses the same bound, so the two meet without
    // overlapping.
    if (findShown_) r.bottom = std::max(r.top, r.bottom - kFindBarHeight);
    return r;
}

void CWebBrowser::LayOut() {
    if (!findBar_) return;
    CRect r;
    GetClientRect(&r);
    findBar_->MoveWindow(
        CRect(r.left, std::max(r.top, r.bottom - kFindBarHeight), r.right, r.bottom));
}

void CWebBrowser::OnSize(int, int, int) {
    LayOut();
    NotifyChanged(platform::WindowChange::Content);
}

void CWebBrowser::OnUpdateBack(CCmdUI* ui) {
    ui->Enable(CanGoBack());
}

void CWebBrowser::OnUpdateForward(CCmdUI* ui) {
    ui->Enable(CanGoForward());
}

bool CWebBrowser::Print() {
    // Recorded before the dialog, so a cancelled request counts as well.
    printRequests_.push_back(url_);
    platform::PrintDialogRequest request;
    request.owner = this;
    // PagePrinter prints the whole page, so the dialog offers no page range.
    request.flags |= PD_NOPAGENUMS;
    if (CWinApp* app = AfxGetApp()) request.printer = app->GetPrinterName();
    platform::CancelModes();
    // Cancelling is the user's choice and gives no message, unlike the failures below.
    if (!platform::Dialogs().PrintDialog(request)) return false;
    std::u16string error;
    std::shared_ptr<platform::Printer> printer = platform::Printers().Open(request, error);
    if (!printer) {
        ReportPagePrintFailure(error.empty() ? u"No printer is available." : error);
        return false;
    }
    CDC dc;
    if (!dc.AttachPrinter(printer)) {
        ReportPagePrintFailure(printer->Error());
        return false;
    }
    std::u16string title = page_.title.empty() ? url_ : page_.title;
    if (PagePrinter(dc, page_).Run(title, error)) return true;
    ReportPagePrintFailure(error);
    return false;
}

// Returns whether the key was taken, even where it had no effect, as with Alt+Left on the first
// page. Control and Alt exclude each other, which leaves AltGr combinations, reported as both, to
// the text being typed.
bool CWebBrowser::Key(int key, bool shift, bool control, bool alt, bool inFindBar) {
    if (alt && !control && (key == VK_LEFT || key == VK_RIGHT)) {
        key == VK_LEFT ? GoBack() : GoForward();
        return true;
    }
    if (control && !alt && key == 'F') {
        ShowFindBar(true);
        return true;
    }
    if (control && !alt && key == 'P') {
        Print();
        return true;
    }
    if (!control && !alt && key == VK_F3) {
        if (findWhat_.empty())
            ShowFindBar(true);
        else
            FindText(findWhat_, true, shift);
        return true;
    }
    if (inFindBar && key == VK_RETURN) {
        // Goes on from the hit that typing found, so Enter steps to the next one and Shift+Enter
        // to the one before.
        FindText(findBar_->GetWindowText(), true, shift);
        return true;
    }
    if (inFindBar && key == VK_ESCAPE) {
        ShowFindBar(false);
        return true;
    }
    return false;
}

bool CWebBrowser::PreTranslateMessage(MSG* msg) {
    bool inFindBar = findBar_ && msg->hwnd == findBar_->GetSafeHwnd();
    if (msg->hwnd != GetSafeHwnd() && !inFindBar) return false;
    if (msg->message == WM_CHAR) {
        // The characters of the keys taken above, and Enter and Escape in the find bar.
        auto c = static_cast<char16_t>(msg->wParam);
        // Ctrl+F and Ctrl+P arrive as the characters 0x06 and 0x10, and 0x1B is Escape.
        return c == 0x06 || c == 0x10 || (inFindBar && (c == u'\r' || c == 0x1B));
    }
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
    // The handle is kept because a key can open the print dialog, and the window may be gone when
    // Key returns. The message then counts as taken, so that it is not passed on to a destroyed
    // window; after Key no member may be used.
    HWND self = GetSafeHwnd();
    bool taken = Key(static_cast<int>(msg->wParam), platform::IsKeyDown(VK_SHIFT),
                     platform::IsKeyDown(VK_CONTROL),
                     msg->message == WM_SYSKEYDOWN || platform::IsKeyDown(VK_MENU), inFindBar);
    return taken || !FromHandle(self);
}
