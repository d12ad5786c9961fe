// The help the program ships: a page for every step of the facilitator, every window and every
// dialog with a Help button, and links that all lead somewhere.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/program/WindowKinds.h"
#include "app/resources/AppResources.h"
#include "app/shell/CQznDocTemplate.h"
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

bool HasHelpButton(const platform::DialogTemplate& dialog) {
    for (const platform::ControlTemplate& c : dialog.controls)
        if (c.id == ID_HELP) return true;
    return false;
}

} // namespace

TEST(HelpPages, EveryStepWindowAndDialogHasItsPage) {
    std::set<std::u16string> topics = {kContentsTopic, kIndexTopic, kUsingHelpTopic,
                                       u"/html/hs23.htm "}; // the balance beam's
    for (const Facilitator::Step& step : Facilitator::Steps())
        for (const Facilitator::Action& a : step.actions)
            if (a.kind == Facilitator::Action::kTopic) topics.insert(a.topic);
    EXPECT_EQ(topics.size(), 25u);
    for (const WindowKindSpec& kind : WindowKinds())
        topics.insert(WindowTopic(kind.id));
    app::RegisterAppResources();
    int dialogs = 0;
    for (int id : platform::Resources().DialogIds())
        if (HasHelpButton(*platform::Resources().FindDialog(id))) {
            topics.insert(DialogTopic(id));
            ++dialogs;
        }
    EXPECT_GE(dialogs, 4);
    // The pages of "Preference Set Properties", whose sheet's Help shows its active page's.
    for (int page : {328, 329, 369, 370})
        topics.insert(DialogTopic(page));
    for (const std::u16string& topic : topics) {
        CWebBrowser::Loaded page = CWebBrowser::Load(Address(topic));
        EXPECT_TRUE(page.found) << base::toUtf8(topic);
        EXPECT_FALSE(platform::ParseHtml(page.html).title.empty()) << base::toUtf8(topic);
    }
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
