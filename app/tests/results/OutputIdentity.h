// Test support for the windows that lay out only the rows on the screen: what a window gives
// out (its saved picture and text, its printed pages) and where two printouts differ, and an
// example analysis grown to many alternatives.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/tests/results/RankingTestSupport.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/classids.h"
#include "platform/core/ImageFiles.h"
#include "platform/core/RecordingPrinter.h"

namespace outputtest {

// The first page and call where two printouts differ, or empty when they are the same.
inline std::string FirstDifference(const std::vector<std::vector<std::string>>& a,
                                   const std::vector<std::vector<std::string>>& b) {
    if (a.size() != b.size())
        return std::to_string(a.size()) + " pages against " + std::to_string(b.size());
    for (std::size_t p = 0; p < a.size(); ++p) {
        const auto [x, y] = std::mismatch(a[p].begin(), a[p].end(), b[p].begin(), b[p].end());
        if (x == a[p].end() && y == b[p].end()) continue;
        return "page " + std::to_string(p + 1) + " (" + std::to_string(a[p].size()) + " against " +
               std::to_string(b[p].size()) + " calls): " + (x == a[p].end() ? "-" : *x) +
               " against " + (y == b[p].end() ? "-" : *y);
    }
    return {};
}

// A printed call with what reaches the paper: a text does not use the brush, which is left
// from whatever was drawn before it.
inline std::string Printed(const platform::DrawCall& call) {
    std::string described = call.Describe();
    if (call.op != platform::DrawCall::Op::Text) return described;
    const std::size_t brush = described.find(" brush=");
    if (brush != std::string::npos) described.erase(brush, described.find(' ', brush + 1) - brush);
    return described;
}

// In one read: a saved picture of a long window is tens of megabytes, which a character at a
// time takes a minute to read in a sanitizer build.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code failed;
    const auto size = std::filesystem::file_size(path, failed);
    if (!in || failed) return {};
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The pages of the first printed document, each page's calls sorted: rows laid out later are
// drawn after the others, and rows never overlap, so only their order may differ.
inline std::vector<std::vector<std::string>> SortedPages(platform::RecordingPrinters& printers) {
    std::vector<std::vector<std::string>> pages;
    if (printers.Printers().empty()) return pages;
    for (const platform::PrintedPage& page : printers.Document(0).pages) {
        std::vector<std::string> calls;
        for (const platform::DrawCall& call : page.calls)
            calls.push_back(Printed(call));
        std::sort(calls.begin(), calls.end());
        pages.push_back(std::move(calls));
    }
    return pages;
}

// What a window gives out: its saved picture and text (or text and spreadsheet and its cells
// copied) and its printed pages, each page's calls sorted.
struct Outputs {
    std::string picture, text, sheet, copied;
    std::vector<std::vector<std::string>> pages;
};

// The alternatives' names a view drew: one per row laid out.
inline int NameLabels(const CMavQZNView& view) {
    int names = 0;
    for (const ranktest::Drawn& d : ranktest::Only(ranktest::Contents(view), ranktest::Kind::Label))
        if (d.model && static_cast<namedclass*>(d.model)->isA() == cid::alter) ++names;
    return names;
}

// The window laid out as scrolled gave out what the window built whole gave out.
inline void ExpectTheSamePictureOutputs(const Outputs& shown, const Outputs& whole,
                                        const std::string& name) {
    ASSERT_GT(whole.picture.size(), 54u) << name;
    EXPECT_TRUE(shown.picture == whole.picture) << name << ": the saved pictures differ";
    EXPECT_EQ(shown.text, whole.text) << name;
    ASSERT_FALSE(whole.pages.empty()) << name;
    EXPECT_EQ(FirstDifference(shown.pages, whole.pages), "") << name;
}

// The harness of the output tests: saves go to a folder of the test's own, pictures are
// written as the program writes them, and a window is left as a user leaves it.
class OutputHarness : public ranktest::RankingHarness {
protected:
    OutputHarness() : folder(configDir / "out") { std::filesystem::create_directories(folder); }

    // What the command saves under the file name, chosen with the file dialog's filter.
    std::string Save(int command, const std::string& file, int filter) {
        user.ChooseFile(base::fromUtf8((folder / file).string()), filter);
        EXPECT_TRUE(Command(command)) << file;
        return ReadAll(folder / file);
    }

    // What File > Print sends to the printer, page by page.
    std::vector<std::vector<std::string>> PrintedPages() {
        platform::RecordingPrinters printers;
        platform::ServiceScope printing{{.printers = &printers}};
        user.AnswerPrintDialog();
        EXPECT_TRUE(Command(ID_FILE_PRINT));
        EXPECT_TRUE(user.Done());
        return SortedPages(printers);
    }

    // The window at a user's size, and, when it is long (mustWait), scrolled to its end and
    // back, as a user leaves it; its rows must not all be laid out before the scrolling.
    void LeaveAsAUser(CMavQZNView& win, const std::string& name, bool mustWait) {
        Resize(700, 400);
        win.Rebuild();
        if (mustWait) {
            EXPECT_LT(NameLabels(*view), theAnalysis->numalts())
                << name << ": every row was laid out";
            win.ScrollToDevicePosition(CPoint(0, win.GetScrollLimit(SB_VERT)));
            Paint();
            win.ScrollToDevicePosition(CPoint(0, 0));
        }
        Paint();
    }

    std::filesystem::path folder;
    platform::BmpImageWriter bmp;
    platform::ServiceScope imageScope{{.images = &bmp}};
};

// Adds the alternatives on the analysis's measures, with levels across each measure's range
// and names of different widths.
inline void AddAlternatives(analysis& a, int count) {
    for (int x = 0; x < count; ++x) {
        alter* alt = shelltest::AddAlternative(
            a,
            base::format(u"Alternative %d%s", x + 1, x % 97 == 0 ? u" (long name)" : u"").c_str());
        for (int i = 0; i < a.nummeas(); ++i) {
            measure* m = a.m(i);
            const double t = ((x * 37 + i * 11) % 101) / 100.0;
            alt->setlev(m, m->rangelow + t * (m->rangehigh - m->rangelow));
        }
    }
    a.wtsstale = true;
}

} // namespace outputtest
