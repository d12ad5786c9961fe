#include "app/shell/CHHCtrl.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/tests/Scratch.h"
#include "base/text.h"
#include "platform/core/Settings.h"
#include "platform/tests/TestSupport.h"

namespace fs = std::filesystem;

namespace {

std::u16string U(const fs::path& p) {
    return base::fromUtf8(p.string());
}

// A tree with one folder for each place the search looks in, none holding the help yet.
class HelpSearch : public platform::testing::Headless {
protected:
    HelpSearch() {
        for (const char* f :
             {"program", "current", "registered", "shared/help", "config", "listed"})
            fs::create_directories(root / f);
        places.programFolder = U(root / "program");
        places.currentFolder = U(root / "current");
        places.settings = &settings;
        places.sharedFolder = U(root / "shared");
        places.helpList = U(root / "config" / "hh.ini");
        places.ask = [this](std::u16string_view message) {
            asked.emplace_back(message);
            if (answers.empty()) return IDCANCEL;
            int answer = answers.front();
            answers.erase(answers.begin());
            if (answer == IDOK && makeWhenAsked) MakeHelp(root / "listed");
            return answer;
        };
    }

    fs::path MakeHelp(const fs::path& folder) {
        fs::create_directories(folder / "qzn60.help" / "html");
        return folder / "qzn60.help";
    }

    void List(const std::string& entry) {
        std::ofstream(root / "config" / "hh.ini") << "[files]\nqzn60.help=" << entry << "\n";
    }

    std::optional<std::u16string> Find(std::u16string_view name) {
        std::u16string found;
        if (!CHHCtrl::FindHelpFile(name, found, places)) return std::nullopt;
        return found;
    }

    const testsupport::TempFolder scratch{"qzn60-help"};
    const fs::path root = scratch.path();
    platform::Settings settings{root / "registry.ini"};
    HelpSearchPlaces places;
    std::vector<std::u16string> asked;
    std::vector<int> answers;
    bool makeWhenAsked = false;
};

} // namespace

TEST_F(HelpSearch, TheFirstPlaceThatHoldsTheHelpWins) {
    // Each row adds the help to one more place, from the last place searched to the first.
    settings.WriteString(u"HTML Help", u"qzn60.help", U(root / "registered") + u"/");
    List((root / "listed" / "qzn60.help").string());
    struct Row {
        fs::path folder;
    } rows[] = {{root / "listed"},
                {root / "shared" / "help"},
                {root / "registered"},
                {root / "current"},
                {root / "program"}};
    for (const Row& row : rows) {
        fs::path help = MakeHelp(row.folder);
        EXPECT_EQ(Find(u"qzn60.help"), U(help)) << row.folder;
        // A name with folders that do not exist is searched by its bare name.
        EXPECT_EQ(Find(u"C:\\Program Files\\Corvane\\qzn60.help"), U(help)) << row.folder;
        EXPECT_EQ(Find(u"/nowhere/at/all/qzn60.help"), U(help)) << row.folder;
    }
    // A name that is an existing path is taken as it stands.
    fs::path exact = MakeHelp(root / "elsewhere");
    EXPECT_EQ(Find(U(exact)), U(exact));
    EXPECT_TRUE(asked.empty());
}

TEST_F(HelpSearch, NothingFoundAnywhere) {
    EXPECT_EQ(Find(u"qzn60.help"), std::nullopt);
    EXPECT_EQ(Find(u""), std::nullopt);
}

TEST_F(HelpSearch, TheListedPathWithoutAMessageIsNotFoundWithoutAsking) {
    List((root / "listed" / "qzn60.help").string());
    EXPECT_EQ(Find(u"qzn60.help"), std::nullopt);
    EXPECT_TRUE(asked.empty());
}

TEST_F(HelpSearch, TheListMessageIsShownOnceForEachOkUntilTheHelpIsThere) {
    List((root / "listed" / "qzn60.help").string() + ",Insert the help disc");
    answers = {IDOK, IDOK};
    makeWhenAsked = false;
    // OK, OK, then Cancel: asked three times, and Cancel means not found.
    EXPECT_EQ(Find(u"qzn60.help"), std::nullopt);
    EXPECT_EQ(asked, (std::vector<std::u16string>(3, u"Insert the help disc")));

    asked.clear();
    answers = {IDOK};
    makeWhenAsked = true; // the user puts the help in place before pressing OK
    EXPECT_EQ(Find(u"qzn60.help"), U(root / "listed" / "qzn60.help"));
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(HelpSearch, HostileEntriesAreNotFound) {
    MakeHelp(root / "listed");
    const std::string hostile[] = {
        "",
        "x",
        std::string(5000, 'a') + ",message",
        (root / "listed").string() + "//qzn60.help,message",
        ",message only",
        "\x01\x02,message",
    };
    for (const std::string& entry : hostile) {
        List(entry);
        settings.WriteString(u"HTML Help", u"qzn60.help", base::fromUtf8(entry));
        EXPECT_EQ(Find(u"qzn60.help"), std::nullopt) << entry.substr(0, 60);
        EXPECT_TRUE(asked.empty()) << entry.substr(0, 60);
        asked.clear();
    }
    // Names that cannot be files here.
    for (std::u16string name : {std::u16string(5000, u'a'), std::u16string(u"a\u0001b"),
                                std::u16string(u"/"), std::u16string(u"..")})
        EXPECT_EQ(Find(name), std::nullopt);
}

TEST_F(HelpSearch, NavigateTopicWantsAHelpFile) {
    CWnd parent;
    ASSERT_TRUE(parent.Create(u"", WS_VISIBLE, CRect(0, 0, 400, 400), nullptr, 0));
    CHHCtrl control;
    ASSERT_TRUE(control.Create(&parent, CRect(0, 0, 300, 300)));
    EXPECT_EQ(control.NavigateTopic(u"/html/hs21.htm "), STG_E_FILENOTFOUND);
    EXPECT_TRUE(control.Navigations().empty());

    // A help that is not found: the warning names it, and the control stays without help.
    user.ExpectMessageBox(u"The help \u201Cmissing.help\u201D cannot be found, so its pages cannot "
                          u"be shown.",
                          IDOK);
    EXPECT_FALSE(control.SetHelpFile(u"missing.help"));
    EXPECT_EQ(control.NavigateTopic(u"/html/hs21.htm "), STG_E_FILENOTFOUND);

    // With help, the topic goes to the browser as it stands, its blank included, and the page
    // is found without it.
    fs::path help = MakeHelp(root / "program");
    std::ofstream(help / "html" / "hs21.htm") << "<h1>Preference Sets</h1>";
    ASSERT_TRUE(control.SetHelpFile(U(help)));
    EXPECT_EQ(control.NavigateTopic(u"/html/hs21.htm "), S_OK);
    EXPECT_EQ(control.Navigations().back(), u"its:" + U(help) + u"::/html/hs21.htm ");
    EXPECT_TRUE(control.PageFound());
    EXPECT_EQ(control.Page().title, u"Preference Sets");

    // A later failure keeps the help it had.
    user.AnswerMessageBox(IDOK);
    EXPECT_FALSE(control.SetHelpFile(u"missing.help"));
    EXPECT_EQ(control.HelpFile(), U(help));
}
