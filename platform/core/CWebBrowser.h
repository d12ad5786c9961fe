// The help-browser control: shows pages of a help folder and other local HTML pages, follows
// their links with back and forward, finds text in the page and prints it. The core keeps the
// page, the history and the requests; a backend draws the page (headless, nothing is drawn).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CWnd.h"
#include "platform/core/HtmlText.h"

class CEdit;

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002u);

// The browser's own commands (its window's menu or buttons send them; the keys below too).
inline constexpr int ID_BROWSER_BACK = 0xE1F0;
inline constexpr int ID_BROWSER_FORWARD = 0xE1F1;
inline constexpr int ID_BROWSER_FIND = 0xE1F2;
inline constexpr int ID_BROWSER_FIND_NEXT = 0xE1F3;

// Addresses it understands:
// - "its:<help folder>::<topic>": the page at the topic's path inside the help folder (the
//   help source of the program's own help); blanks that end the topic are no part of it, and
//   "#name" at its end names an anchor;
// - a path of a local file;
// - inside a page, links relative to the page, "#name", and those above.
// A page that cannot be found or shown gives a short page that says so, naming what was asked.
// Keys while the control or its find bar has the focus: Alt+Left back, Alt+Right forward,
// Ctrl+F the find bar, F3 (Shift+F3) the next (previous) match, Ctrl+P print; in the find bar
// Enter finds the next match and Escape closes the bar.
class CWebBrowser : public CWnd {
public:
    CWebBrowser();
    ~CWebBrowser() override;

    bool Create(CWnd* parent, const CRect& rect, int id = AFX_IDW_PANE_FIRST,
                unsigned style = WS_CHILD | WS_VISIBLE);

    // Shows the address and makes it the newest place of the history; S_OK, or E_FAIL
    // without a window.
    HRESULT Navigate(std::u16string_view url);
    // A link of the page shown, as written in it.
    void FollowLink(std::u16string_view href);
    bool GoBack();
    bool GoForward();
    bool CanGoBack() const { return position_ > 0; }
    bool CanGoForward() const { return position_ + 1 < history_.size(); }

    // The page shown.
    const std::u16string& LocationURL() const { return url_; }
    const std::u16string& PageFile() const { return file_; } // empty for a generated page
    bool PageFound() const { return found_; }
    const std::u16string& Html() const { return html_; }
    const platform::HtmlPage& Page() const { return page_; }
    const std::u16string& Anchor() const { return anchor_; }
    // Counts the pages shown, so a backend can tell a new page from the one it shows.
    int PageCount() const { return pageCount_; }

    // Finding: a match of the text in the page's text, without regard to case; again looks
    // on from the last match, backwards with previous, wrapping at the ends.
    bool FindText(std::u16string_view text, bool again = false, bool previous = false);
    const std::u16string& FindWhat() const { return findWhat_; }
    std::optional<std::size_t> FindHit() const { return findHit_; }
    // Counts the searches, so a backend can tell a new one from an old one.
    int FindCount() const { return findCount_; }
    bool FindForward() const { return !findBackward_; }
    bool FindAgain() const { return findAgain_; }
    void ShowFindBar(bool show);
    bool FindBarShown() const { return findShown_; }
    CEdit* FindBar() const { return findBar_; }

    // Prints the page through the print dialog and a printer: false when cancelled or failed
    // (a failure is reported to the user).
    bool Print();

    // Where the page is drawn in the client area: all of it but the find bar.
    CRect PageRect() const;

    // What was asked of the control: every address, and every page printed.
    const std::vector<std::u16string>& Navigations() const { return navigations_; }
    const std::vector<std::u16string>& PrintRequests() const { return printRequests_; }

    // The page an address names, and an address resolved against a page's address.
    struct Loaded {
        bool found = false;
        std::u16string file;
        std::u16string html;
        std::u16string anchor;
    };
    static Loaded Load(std::u16string_view url);
    static std::u16string Resolve(std::u16string_view base, std::u16string_view href);

    bool PreTranslateMessage(MSG* msg) override;

protected:
    void OnSize(int type, int cx, int cy) override;
    const CommandMap& GetCommandMap() const override;

private:
    void Show(const std::u16string& url);
    void LayOut();
    void OnBack() { GoBack(); }
    void OnForward() { GoForward(); }
    void OnFind() { ShowFindBar(true); }
    void OnFindNext();
    void OnPrint() { Print(); }
    void OnFindChanged();
    void OnUpdateBack(CCmdUI* ui);
    void OnUpdateForward(CCmdUI* ui);
    bool Key(int key, bool shift, bool control, bool alt, bool inFindBar);

    std::vector<std::u16string> history_;
    std::size_t position_ = 0;
    std::u16string url_;
    std::u16string file_;
    std::u16string html_;
    std::u16string anchor_;
    platform::HtmlPage page_;
    bool found_ = false;
    int pageCount_ = 0;
    std::u16string text_; // the page's text, lower-cased for finding
    std::u16string findWhat_;
    std::optional<std::size_t> findHit_;
    int findCount_ = 0;
    bool findBackward_ = false;
    bool findAgain_ = false;
    bool findShown_ = false;
    CEdit* findBar_ = nullptr; // a child window; destroyed with the control
    std::vector<std::u16string> navigations_;
    std::vector<std::u16string> printRequests_;
};
