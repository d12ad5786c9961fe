// Direct entry: one edit box per respondent in the group question window.
#include "app/group/directentry.h"

#include <gtest/gtest.h>

#include "app/shell/QuestionKinds.h"
#include "app/tests/group/GroupTestSupport.h"

namespace {

using grouptest::StandInQuestion;
using grouptest::StandInWindow;

class DirectEntryTest : public grouptest::GroupTest {
protected:
    directentry device;
};

TEST_F(DirectEntryTest, OneBoxPerRespondentThreeToARow) {
    NamedGroup({u"Ann", u"Bob", u"Cy", u"Di"}, {});
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    EXPECT_EQ(device.BeginInWindow(&window, 300), 370);
    EXPECT_TRUE(theAnalysis->groupInputActive);
    ASSERT_EQ(window.edits.size(), 4u);
    const int where[][2] = {{200, 300}, {500, 300}, {800, 300}, {200, 335}};
    for (int i = 0; i < 4; ++i) {
        const StandInWindow::Edit& e = *window.edits[i];
        EXPECT_EQ(e.x, where[i][0]) << i;
        EXPECT_EQ(e.y, where[i][1]) << i;
        EXPECT_EQ(e.width, 60);
        EXPECT_EQ(e.height, 30);
        EXPECT_EQ(e.index, i + 2) << "control 3000 + slot";
        EXPECT_EQ(e.text, u"none");
        EXPECT_EQ(e.low, 0);
        EXPECT_EQ(e.high, 100);
    }
    pxg::TLabel* name = window.Find(u"Di");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Left(), 50);
    EXPECT_EQ(name->Top(), 335);
    device.endass();
    EXPECT_FALSE(theAnalysis->groupInputActive);
}

TEST_F(DirectEntryTest, AnonymousMembersAndEmptyGroups) {
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    AnonGroup(0, {});
    EXPECT_EQ(device.BeginInWindow(&window, 100), 100);
    EXPECT_TRUE(window.picture.empty());
    AnonGroup(3, {});
    EXPECT_EQ(device.BeginInWindow(&window, 100), 135);
    EXPECT_EQ(window.Texts(), (std::vector<std::u16string>{u"Member 1", u"Member 2", u"Member 3"}));
}

TEST_F(DirectEntryTest, AnswersShowAsTheyWereTyped) {
    NamedGroup({u"Ann", u"Bob"}, {});
    struct Case {
        int kind;
        int scaling;
        double stored;
        const char16_t* shown;
    };
    const Case cases[] = {
        {qkind::scaling, 100, 4, u"400"},  {qkind::pairwise, 1, 1, u"11"},
        {qkind::pairwise, 1, 0.25, u"24"}, {qkind::pairwise, 1, 3, u"13"},
        {qkind::swing, 1, 42.5, u"42.5"},
    };
    for (const Case& c : cases) {
        StandInQuestion q(theAnalysis, c.kind, 0, 1000, c.scaling);
        q.responses->set(c.stored, 3);
        q.responses->setass(true, 3);
        StandInWindow window(&q);
        device.BeginInWindow(&window, 0);
        ASSERT_EQ(window.edits.size(), 2u);
        EXPECT_EQ(window.edits[0]->text, u"none");
        EXPECT_EQ(window.edits[1]->text, c.shown) << c.kind << " " << c.stored;
        device.endass();
    }
}

TEST_F(DirectEntryTest, ClearInputAndSetup) {
    NamedGroup({u"Ann"}, {});
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    device.BeginInWindow(&window, 0);
    device.clearinput();
    EXPECT_EQ(window.cleared, 1);
    EXPECT_TRUE(window.edits.empty());
    user.ExpectMessageBox(u"No setup needed.", IDOK);
    device.setup(nullptr);
}

} // namespace
