/*
 * Drives the help browser over a small folder of pages written to disk: following links and
 * history, reporting pages it cannot find, searching in a page and printing. The fixture writes
 * the pages before it creates the browser, and tests address them through Topic. The last test
 * needs no browser and checks the plain text the HTML parser gives, which the search for missing
 * names above also reads.
 */
#include "platform/core/CWebBrowser.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "base/tests/Scratch.h"
#include "base/text.h"
#include "platform/core/CEdit.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/RecordingPrinter.h"
#include "platform/tests/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A help folder of three linked pages, and a browser showing it.
class BrowserTest : public platform::testing::Headless {
protected:
    // The links cover the forms a help page uses: relative to the page, from the root of the
    // folder with an anchor, and one to a page that does not exist.
    BrowserTest() {
        fs::create_directories(root / "html");
        Write("html/a.htm", "<html><head><title>Page A</title></head><body><h1>Page A</h1>"
                            "<p>Go to <a href=\"b.htm\">B</a> or <a href=\"/html/c.htm#end\">C</a>"
                            " or <a href=\"gone.htm\">nowhere</a>.</p></body></html>");
        // This page has no title element, so its title comes from the heading. Its text holds
        // "weights" twice in different case, which the find test relies on.
        Write("html/b.htm", "<h1>Page B</h1><p>Weights and more weights.</p>"
                            "<p><a href=\"../html/a.htm\">Back to A</a></p>");
        Write("html/c.htm", "<h1>Page C</h1><p><a name=\"end\">The end.</a></p>");
        EXPECT_TRUE(parent.Create(u"", WS_VISIBLE, CRect(0, 0, 400, 400), nullptr, 0));
        EXPECT_TRUE(browser.Create(&parent, CRect(0, 0, 300, 300)));
    }

    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the browser reads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / name) << text;
    }

    std::u16string Topic(std::u16string_view topic) {
        return u"its:" + base::fromUtf8(root.string()) + u"::" + std::u16string(topic);
    }

    // The order matters: root is built from scratch, and browser is destroyed before parent and
    // the folder.
    const testsupport::TempFolder scratch{"qzn60-browser"};
    const fs::path root = scratch.path();
    CWnd parent;
    CWebBrowser browser;
};

} // namespace

TEST_F(BrowserTest, LinksBackAndForward) {
    // The space after the topic is deliberate: the page must be found despite it.
    ASSERT_EQ(browser.Navigate(Topic(u"/html/a.htm ")), S_OK);
    EXPECT_EQ(browser.Page().title, u"Page A");
    EXPECT_FALSE(browser.CanGoBack());
    browser.FollowLink(u"b.htm");
    EXPECT_EQ(browser.Page().title, u"Page B");
    browser.FollowLink(u"../html/a.htm");
    EXPECT_EQ(browser.Page().title, u"Page A");
    browser.FollowLink(u"/html/c.htm#end");
    EXPECT_EQ(browser.Page().title, u"Page C");
    EXPECT_EQ(browser.Anchor(), u"end");

    // Alt+Left goes back, Alt+Right forward, whatever the browser's own history holds.
    platform::SendKeyDown(browser, VK_LEFT, {.alt = true});
    EXPECT_EQ(browser.Page().title, u"Page A");
    platform::SendKeyDown(browser, VK_LEFT, {.alt = true});
    EXPECT_EQ(browser.Page().title, u"Page B");
    platform::SendKeyDown(browser, VK_RIGHT, {.alt = true});
    EXPECT_EQ(browser.Page().title, u"Page A");
    // A new page drops the pages ahead.
    browser.FollowLink(u"b.htm");
    EXPECT_FALSE(browser.CanGoForward());
    // One Navigate and four links make five; the three moves through the history are not counted.
    EXPECT_EQ(browser.Navigations().size(), 5u);
}

TEST_F(BrowserTest, WhatCannotBeFoundSaysSo) {
    struct Row {
        std::u16string url;
        // The text the error page has to show: the topic without its trailing space, the missing
        // help folder, or the whole web address.
        std::u16string named;
    } rows[] = {
        {Topic(u"/html/gone.htm "), u"/html/gone.htm"},
        {u"its:/no/such/help::/html/a.htm", u"/no/such/help"},
        {u"https://example.com/page.htm", u"https://example.com/page.htm"},
        {Topic(u"/../../etc/passwd"), u"/../../etc/passwd"},
    };
    for (const Row& row : rows) {
        browser.Navigate(row.url);
        EXPECT_FALSE(browser.PageFound()) << base::toUtf8(row.url);
        EXPECT_NE(browser.Page().PlainText().find(row.named), std::u16string::npos)
            << base::toUtf8(browser.Page().PlainText());
    }
}

TEST_F(BrowserTest, CtrlFFindsTextInThePage) {
    browser.Navigate(Topic(u"/html/b.htm"));
    browser.SetFocus();
    platform::SendKeyDown(browser, 'F', {.control = true});
    ASSERT_TRUE(browser.FindBarShown());
    CEdit* bar = browser.FindBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(CWnd::GetFocus(), bar);
    // Setting the text searches at once, without Return, and ignores case.
    bar->SetWindowText(u"WEIGHTS");
    ASSERT_TRUE(browser.FindHit().has_value());
    std::size_t first = *browser.FindHit();
    // Return moves to the next hit, the second "weights".
    platform::SendKeyDown(*bar, VK_RETURN);
    ASSERT_TRUE(browser.FindHit().has_value());
    EXPECT_GT(*browser.FindHit(), first);
    platform::SendKeyDown(*bar, VK_RETURN); // wraps to the first
    EXPECT_EQ(browser.FindHit(), first);
    EXPECT_FALSE(browser.FindText(u"tradeoff"));
    platform::SendKeyDown(*bar, VK_ESCAPE);
    EXPECT_FALSE(browser.FindBarShown());
    // The page gets back the height the bar took, nearly all of the 300.
    EXPECT_GT(browser.PageRect().Height(), 290);
}

TEST_F(BrowserTest, PrintingGoesThroughThePrintDialog) {
    platform::RecordingPrinters printers;
    platform::ServiceScope services{{.printers = &printers}};
    browser.Navigate(Topic(u"/html/b.htm"));
    user.CancelPrintDialog();
    EXPECT_FALSE(browser.Print());
    EXPECT_TRUE(printers.Printers().empty());
    user.AnswerPrintDialog();
    // The menu command takes the same way as Print, through the dialog answered just above.
    browser.SendMessage(WM_COMMAND, ID_FILE_PRINT);
    ASSERT_EQ(printers.Printers().size(), 1u);
    const platform::PrintedDocument& doc = printers.Document(0);
    EXPECT_TRUE(doc.finished);
    EXPECT_EQ(doc.title, u"Page B");
    ASSERT_EQ(doc.pages.size(), 1u);
    // A bar ends the text of each call, so the sentence is found only if one call drew it whole.
    std::u16string printed;
    for (const platform::DrawCall& call : doc.pages[0].calls)
        printed += call.text + u"|";
    EXPECT_NE(printed.find(u"Weights and more weights."), std::u16string::npos)
        << base::toUtf8(printed);
    // The canceled request counts as well.
    EXPECT_EQ(browser.PrintRequests().size(), 2u);
}

// Tags left open end with the input, an unclosed comment swallows the rest, and script content is
// dropped. Blocks and list items are parted by one line break, with none at the end.
TEST(HtmlText, BrokenPagesStillGiveTheirText) {
    struct Row {
        std::u16string html;
        std::u16string text;
    } rows[] = {
        {u"<h1>A &amp; B</h1><p>x&lt;y</p>", u"A & B\nx<y"},
        {u"<p>open <b>bold", u"open bold"},
        {u"<p>before<!-- never closed", u"before"},
        {u"<script>alert(1)</script><p>kept</p>", u"kept"},
        {u"<ul><li>one<li>two</ul>", u"one\ntwo"},
        {u"", u""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(platform::ParseHtml(row.html).PlainText(), row.text) << base::toUtf8(row.html);
}
