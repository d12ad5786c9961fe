// The program offscreen as a user reads its menus and toolbar: the status bar's first pane shows
// the prompt of what the mouse is on and gets its own text back when the mouse leaves.
#include "ProgramTest.h"

#include "app/resources/ResourceIds.h"

namespace {

using namespace platform::qt::testing;

class StatusPrompts : public programtest::ProgramTest {
protected:
    StatusPrompts() : ProgramTest("qzn60-prompts") {}
    std::u16string Pane(std::size_t index) {
        std::vector<std::u16string> texts = StatusTexts(frame());
        return index < texts.size() ? texts[index] : u"(no pane)";
    }
};

TEST_F(StatusPrompts, TheItemOrButtonUnderTheMouseExplainsItself) {
    Start();
    const std::u16string idle = Pane(0);
    const std::u16string preferenceSet = Pane(1);
    ASSERT_FALSE(preferenceSet.empty());

    ASSERT_TRUE(HoverMenuItem(frame(), PopupOf(u"&File"), u"&Export..."));
    EXPECT_EQ(Pane(0), u"Save data to another file format");
    EXPECT_EQ(Pane(1), preferenceSet);
    // A greyed item says what it would do.
    bool enabled = true;
    ASSERT_TRUE(HoverMenuItem(frame(), PopupOf(u"Re&sults"), u"&Group Summary", &enabled));
    EXPECT_FALSE(enabled) << "a new analysis has no group";
    EXPECT_EQ(Pane(0), u"Compare the results of the group's members");
    ASSERT_TRUE(HoverMenuItem(frame(), PopupOf(u"Por&tfolio"), u"Efficient Frontier"));
    EXPECT_EQ(Pane(0), u"Create a graph of the efficient frontier for a scenario");
    CloseMenus(frame());
    EXPECT_EQ(Pane(0), idle);

    ASSERT_TRUE(HoverToolbarButton(frame(), ID_ASSESS_WEIGHTS));
    EXPECT_EQ(Pane(0), u"Assess the weights");
    ASSERT_TRUE(LeaveToolbarButton(frame(), ID_ASSESS_WEIGHTS));
    EXPECT_EQ(Pane(0), idle);
}

} // namespace
