// The ranking window lays out only the rows on the screen; what it prints, saves as a picture
// and saves as text is the same as when every row is laid out at once, on the examples and on
// an analysis of 1,000 alternatives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/results/CQZRankWin.h"
#include "app/results/RankBars.h"
#include "app/tests/results/OutputIdentity.h"
#include "base/format.h"
#include "base/text.h"
#include "platform/core/ImageFiles.h"
#include "platform/core/RecordingPrinter.h"

namespace {

using namespace ranktest;
using namespace outputtest;
namespace fs = std::filesystem;

// What the window gives out. The printed calls are sorted: rows laid out later are drawn
// after the others, and rows never overlap, so only their order may differ.
struct Outputs {
    std::string picture, text;
    std::vector<std::vector<std::string>> pages;
};

class RankingOutput : public RankingHarness {
protected:
    RankingOutput() : folder(configDir / "out") { fs::create_directories(folder); }

    CQZRankWin& OpenRanking() {
        user.RunDialog(303, [](CDialog& d) { d.ClickButton(IDOK); });
        EXPECT_TRUE(MenuCommand(ID_RANKING_RESULTS));
        return Opened<CQZRankWin>();
    }

    int NameLabels() {
        int names = 0;
        for (const Drawn& d : Only(Contents(*view), Kind::Label))
            if (d.model && static_cast<namedclass*>(d.model)->isA() == 260) ++names;
        return names;
    }

    Outputs Take(const std::string& name) {
        Outputs out;
        user.ChooseFile(base::fromUtf8((folder / (name + ".bmp")).string()), 1);
        EXPECT_TRUE(Command(ID_SAVE_AS_GRAPHIC));
        out.picture = ReadAll(folder / (name + ".bmp"));
        user.ChooseFile(base::fromUtf8((folder / (name + ".txt")).string()), 2);
        user.ExpectMessageBox(u"Save results for all goals and measures?", IDYES);
        EXPECT_TRUE(Command(ID_SAVE_AS_TEXT));
        out.text = ReadAll(folder / (name + ".txt"));
        platform::RecordingPrinters printers;
        platform::ServiceScope printing{{.printers = &printers}};
        user.AnswerPrintDialog();
        EXPECT_TRUE(Command(ID_FILE_PRINT));
        EXPECT_TRUE(user.Done());
        out.pages = SortedPages(printers);
        return out;
    }

    // The window as a user leaves it (scrolled to its end and back when long), then the same
    // window tall enough for every row, rebuilt: every row is laid out at once, as before.
    void ExpectTheSameAsAWholeBuild(const std::string& name, bool mustWait) {
        CQZRankWin& win = OpenRanking();
        Resize(700, 400);
        win.Rebuild();
        const int alternatives = theAnalysis->numalts();
        if (mustWait) {
            EXPECT_LT(NameLabels(), alternatives) << name << ": every row was laid out";
            win.ScrollToDevicePosition(CPoint(0, win.GetScrollLimit(SB_VERT)));
            Paint();
            win.ScrollToDevicePosition(CPoint(0, 0));
        }
        Paint();
        const Outputs shown = Take(name + "-shown");
        EXPECT_EQ(NameLabels(), alternatives) << name << ": the output left rows out";

        Resize(700, rankbars::RowY(alternatives) + 400);
        win.Rebuild();
        ASSERT_EQ(NameLabels(), alternatives) << name << ": the reference left rows out";
        const Outputs whole = Take(name + "-whole");
        ASSERT_GT(whole.picture.size(), 54u) << name;
        EXPECT_TRUE(shown.picture == whole.picture) << name << ": the saved pictures differ";
        EXPECT_EQ(shown.text, whole.text) << name;
        ASSERT_FALSE(whole.pages.empty()) << name;
        EXPECT_EQ(FirstDifference(shown.pages, whole.pages), "") << name;
    }

    fs::path folder;
    platform::BmpImageWriter bmp;
    platform::ServiceScope imageScope{{.images = &bmp}};
};

TEST_F(RankingOutput, ExamplesPrintAndSaveAsWhenEveryRowIsLaidOut) {
    Start();
    for (const char* example : {"car-purchase.qzn", "site-selection.qzn", "supplier-choice.qzn",
                                "team-choice.qzn", "project-portfolio.qzn"}) {
        OpenExample(example);
        ExpectTheSameAsAWholeBuild(example, false);
    }
}

// 1,000 alternatives on car-purchase's measures, with levels across each measure's range and
// names of different widths.
TEST_F(RankingOutput, AThousandAlternativesPrintAndSaveAsWhenEveryRowIsLaidOut) {
    Start();
    OpenExample("car-purchase.qzn");
    AddAlternatives(*theAnalysis, 1000);
    ExpectTheSameAsAWholeBuild("thousand", true);
}

} // namespace
