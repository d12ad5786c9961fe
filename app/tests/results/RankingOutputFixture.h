// What the ranking windows' output tests share: opening the ranking and the stacked-bar
// ranking window, and taking what each prints, saves as a picture and saves as text.
#pragma once

#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/results/CQZRankWin.h"
#include "app/results/RankBars.h"
#include "app/tests/results/OutputIdentity.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/namestyles.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rankoutput {

using namespace ranktest;
using namespace outputtest;

// A window whose outputs are compared: how "Ranking..." or "Rank Alternatives..." opens it,
// and whether it saves text.
struct WindowKind {
    const char* name;
    int dialog, command;
    bool text;
};
inline constexpr WindowKind kWindows[] = {
    {"ranking", 303, ID_RANKING_RESULTS, true},
    {"stacked", 304, ID_RANK_ALTERNATIVES, false},
};

class RankingOutput : public OutputHarness {
protected:
    CMavQZNView& OpenWindow(const WindowKind& kind) {
        user.RunDialog(kind.dialog, [](CDialog& d) { d.ClickButton(IDOK); });
        EXPECT_TRUE(MenuCommand(kind.command)) << kind.name;
        return Opened<CMavQZNView>();
    }

    Outputs Take(const WindowKind& kind, const std::string& name) {
        Outputs out;
        out.picture = Save(ID_SAVE_AS_GRAPHIC, name + ".bmp", 1);
        if (kind.text) {
            // The file is chosen before the command asks which results to save.
            user.ChooseFile(base::fromUtf8((folder / (name + ".txt")).string()), 2);
            user.ExpectMessageBox(u"Save results for all goals and measures?", IDYES);
            EXPECT_TRUE(Command(ID_SAVE_AS_TEXT));
            out.text = ReadAll(folder / (name + ".txt"));
        }
        out.pages = PrintedPages();
        return out;
    }

    // The window as a user leaves it, then a new window tall enough for every row: every row
    // is laid out at once, as before, and nothing is taken over from an earlier build.
    void ExpectTheSameAsAWholeBuild(const WindowKind& kind, const std::string& example,
                                    bool mustWait) {
        const std::string name = example + "-" + kind.name;
        LeaveAsAUser(OpenWindow(kind), name, mustWait);
        const int alternatives = theAnalysis->numalts();
        const Outputs shown = Take(kind, name + "-shown");
        EXPECT_EQ(NameLabels(*view), alternatives) << name << ": the output left rows out";

        OpenWindow(kind);
        Resize(700, rankbars::RowY(alternatives) + 400);
        view->Rebuild();
        ASSERT_EQ(NameLabels(*view), alternatives) << name << ": the reference left rows out";
        const Outputs whole = Take(kind, name + "-whole");
        ExpectTheSamePictureOutputs(shown, whole, name);
    }
};

} // namespace rankoutput
