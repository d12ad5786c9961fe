// The help the program ships: a page for every step of the facilitator, every window and every
// dialog, F1 in a dialog showing a page that names it, and links that all lead somewhere.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program/ProgramParts.h"
#include "app/program/WindowKinds.h"
#include "app/resources/AppResources.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CQznDocTemplate.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/Facilitator.h"
#include "app/shell/HelpWindow.h"
#include "base/text.h"
#include "platform/core/CWebBrowser.h"
#include "platform/core/Resources.h"

namespace fs = std::filesystem;

namespace {

const std::u16string kHelp = base::fromUtf8(QZN_HELP_DIR);

std::u16string Address(std::u16string_view topic) {
    return u"its:" + kHelp + u"::" + std::u16string(topic);
}

// Templates that are no dialog of their own: the backgrounds of the facilitator, Common Units
// and weights panes, where F1 shows the page of the window being worked on.
const std::set<int> kPanes = {IDD_FACILITATOR, IDD_MUFGOAL, IDD_MUFWEIGHTS, IDD_MUFIACT,
                              IDD_SUFASSESS};

// A dialog shown while other windows are disabled but not modal: F1 in it shows the page of the
// window or dialog beneath, and those pages speak of it.
struct Beneath {
    int id;
    std::u16string caption;
    std::vector<std::u16string> pages;
};
const Beneath kNotModal[] = {
    // Compute Portfolio in the portfolio window; Compute Frontier in its dialog.
    {IDD_SOLVER_PROGRESS,
     u"Finding Optimum Portfolio",
     {WindowTopic(IDR_PORTFOLIO), DialogTopic(IDD_FRONTIER)}},
};

// What the user sees as the dialog's name where its template's caption is not it: the pages of a
// sheet carry the sheet's caption, and some dialogs give themselves theirs as they open.
const std::map<int, std::u16string> kShownCaption = {
    {IDD_GOAL_NAME, u"Goal Properties"},
    {IDD_GOAL_POSITION, u"Goal Properties"},
    {IDD_MEASURE_NAME, u"Measure Properties"},
    {IDD_MEASURE_SCALE, u"Measure Properties"},
    {IDD_MEASURE_LABELS, u"Measure Properties"},
    {IDD_PREF_STRUCTURE, u"Preference Set Properties"},
    {IDD_PREF_NAME, u"Preference Set Properties"},
    {IDD_PREF_STATUS, u"Preference Set Properties"},
    {IDD_PREF_GROUP, u"Preference Set Properties"},
    {IDD_SCENARIO_NAME, u"Scenario Properties"},
    {IDD_SCENARIO_BUDGET, u"Scenario Properties"},
    {IDD_SCENARIO_BENEFIT, u"Scenario Properties"},
    {IDD_SCENARIO_CONSTRAINTS, u"Scenario Properties"},
    {IDD_ALTERNATIVE_CONSTRAINT, u"Add Constraints"},
    {IDD_GROUP_CONSTRAINT, u"Add Constraints"},
    {IDD_IF_THEN_CONSTRAINT, u"Add Constraints"},
    {IDD_RESOURCE_CONSTRAINT, u"Add Constraints"},
    {IDD_ALLOCATION_CONSTRAINT, u"Add Constraints"},
    // "Please select a Measure", "Please select one" or the command's question.
    {IDD_GETNAME, u"Please select"},
    {IDD_GETMANY, u"Select representatives for AHP SUF"},
    // No caption at all: each command gives it one; its page lists them.
    {IDD_INPUT, u"Enter a Value or a Text"},
    {IDD_RANKING_GRAPH_OPTIONS, u"Ranking Results Graph Options"},
};

// The caption without the dots and dashes some templates pad it with, in lower case.
std::u16string Name(std::u16string_view caption) {
    const std::u16string_view padding = u" .-";
    const std::size_t first = caption.find_first_not_of(padding);
    if (first == std::u16string_view::npos) return {};
    caption = caption.substr(first, caption.find_last_not_of(padding) - first + 1);
    std::u16string lower(caption);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; });
    return lower;
}

platform::HtmlPage PageOf(std::u16string_view topic) {
    CWebBrowser::Loaded page = CWebBrowser::Load(Address(topic));
    EXPECT_TRUE(page.found) << base::toUtf8(topic);
    return platform::ParseHtml(page.html);
}

} // namespace

TEST(HelpPages, EveryStepAndWindowHasItsPage) {
    std::set<std::u16string> topics = {kContentsTopic, kIndexTopic, kUsingHelpTopic,
                                       u"/html/hs23.htm "}; // the balance beam's
    for (const Facilitator::Step& step : Facilitator::Steps())
        for (const Facilitator::Action& a : step.actions)
            if (a.kind == Facilitator::Action::kTopic) topics.insert(a.topic);
    EXPECT_EQ(topics.size(), 25u);
    for (const WindowKindSpec& kind : WindowKinds())
        topics.insert(WindowTopic(kind.id));
    for (const std::u16string& topic : topics)
        EXPECT_FALSE(PageOf(topic).title.empty()) << base::toUtf8(topic);
}

// F1 in a dialog, or in a page of a sheet, shows the page of its template: every dialog the
// program opens has one, and its title names the dialog as the user sees it.
TEST(HelpPages, EveryDialogHasAPageNamingIt) {
    // The program's templates alone, not those other tests of this program have added; theirs
    // come back afterwards.
    struct Restore {
        platform::ResourceTable saved = platform::Resources();
        ~Restore() { platform::Resources() = saved; }
    } restore;
    platform::Resources().Clear();
    app::RegisterAppResources();
    RegisterProgramParts();
    const platform::ResourceTable& resources = platform::Resources();
    for (int id = 0; id <= 0xFFFF; ++id)
        if (IsDialogRegistered(id))
            EXPECT_NE(resources.FindDialog(id), nullptr)
                << id << " is registered without a template";
    std::set<int> notModal = kPanes;
    for (const Beneath& b : kNotModal)
        notModal.insert(b.id);
    for (int id : notModal)
        EXPECT_NE(resources.FindDialog(id), nullptr) << id << " is no template any more";
    std::set<int> checked;
    for (int id : resources.DialogIds()) {
        if (notModal.count(id)) continue;
        SCOPED_TRACE(id);
        auto shown = kShownCaption.find(id);
        const std::u16string caption =
            shown != kShownCaption.end() ? shown->second : resources.FindDialog(id)->caption;
        ASSERT_FALSE(Name(caption).empty()) << "a dialog without a caption needs its shown one";
        const std::u16string topic = DialogTopic(id);
        EXPECT_NE(Name(PageOf(topic).title).find(Name(caption)), std::u16string::npos)
            << base::toUtf8(topic) << " is not titled \"" << base::toUtf8(caption) << "\"";
        checked.insert(id);
    }
    // The dialogs users asked about: F1 there once showed the page of the window beneath.
    EXPECT_TRUE(checked.count(IDD_GOAL_NAME) && checked.count(IDD_GOAL_POSITION));
    EXPECT_TRUE(checked.count(IDD_SIMULATION_OPTIONS));
    for (const Beneath& b : kNotModal)
        for (const std::u16string& topic : b.pages)
            EXPECT_NE(PageOf(topic).PlainText().find(b.caption), std::u16string::npos)
                << base::toUtf8(topic) << " does not speak of " << base::toUtf8(b.caption);
}

TEST(HelpPages, EveryLinkResolves) {
    int pages = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(QZN_HELP_DIR) / "html")) {
        std::u16string here = Address(u"/html/" + base::fromUtf8(e.path().filename().string()));
        CWebBrowser::Loaded page = CWebBrowser::Load(here);
        ASSERT_TRUE(page.found) << e.path();
        ++pages;
        platform::HtmlPage parsed = platform::ParseHtml(page.html);
        for (const std::u16string& link : parsed.links)
            EXPECT_TRUE(CWebBrowser::Load(CWebBrowser::Resolve(here, link)).found)
                << e.path() << " -> " << base::toUtf8(link);
    }
    EXPECT_GT(pages, 80);
}

TEST(HelpPages, AMissingTopicShowsAPageNamingIt) {
    CWebBrowser::Loaded page = CWebBrowser::Load(Address(u"/html/nothing.htm "));
    EXPECT_FALSE(page.found);
    EXPECT_NE(platform::ParseHtml(page.html).PlainText().find(u"/html/nothing.htm"),
              std::u16string::npos);
    // Topics cannot leave the help.
    EXPECT_FALSE(CWebBrowser::Load(Address(u"/../../../etc/passwd")).found);
}
