// The readable content of an HTML page: its title, its text in blocks, its links and anchors.
// What the headless help browser shows, finds and prints, and what tests read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One block of text: a heading (level 1-6), a list item or a paragraph, with its white space
// collapsed and its character references decoded.
struct HtmlBlock {
    int heading = 0;
    bool item = false;
    std::u16string text;
};

struct HtmlPage {
    std::u16string title; // the <title>, else the first heading
    std::vector<HtmlBlock> blocks;
    std::vector<std::u16string> links;   // every <a href>, in page order
    std::vector<std::u16string> anchors; // every <a name> and id
    // The blocks one to a line.
    std::u16string PlainText() const;
};

// Reads any text, however broken: an unterminated tag or comment ends the page there; scripts
// and style sheets are left out.
HtmlPage ParseHtml(std::u16string_view html);

// The text with &, <, > and " written as character references.
std::u16string EscapeHtml(std::u16string_view text);

} // namespace platform
