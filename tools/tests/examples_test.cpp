// The example analyses: the generator writes exactly the committed files, and each of them
// loads into a consistent model.
#include "tools/examples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/tests/Scratch.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/tradeset.h"

namespace {

using bytes = std::vector<char>;

bytes slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class loggedanalysis : public analysis {
public:
    void qzerror(const char16_t* text) override { errors.push_back(text); }
    std::vector<std::u16string> errors;
};

// A folder of the test's own, removed with everything in it when the object goes.
struct scratch {
    const testsupport::TempFolder folder{"qznex"};
    const std::string path = folder.path().string();
};

} // namespace

TEST(Examples, TheGeneratorWritesTheCommittedFiles) {
    scratch dir;
    std::vector<std::u16string> errors;
    struct reporting : loggedanalysis {
        explicit reporting(std::vector<std::u16string>& all) : all(all) {}
        void qzerror(const char16_t* text) override { all.push_back(text); }
        std::vector<std::u16string>& all;
    };
    ASSERT_TRUE(examples::writeall([&] { return std::make_unique<reporting>(errors); }, dir.path));
    EXPECT_TRUE(errors.empty());
    for (const examples::example& e : examples::all()) {
        bytes made = slurp(dir.path + "/" + e.file);
        bytes committed = slurp(std::string(QZN_EXAMPLES_DIR) + "/" + e.file);
        ASSERT_FALSE(made.empty()) << e.file;
        EXPECT_TRUE(made == committed)
            << e.file << " differs from the committed example: run makeexamples again";
    }
}

TEST(Examples, EachCommittedExampleLoads) {
    struct expected {
        int measures, alternatives, sets, scenarios, groups;
        const char16_t* title;
    };
    const expected rows[] = {
        {5, 5, 1, 1, 0, u"Car purchase"},
        {5, 4, 3, 1, 0, u"Site selection"},
        {5, 8, 1, 2, 2, u"Project portfolio"},
        {3, 4, 1, 1, 0, u"Supplier choice"},
        {3, 3, 2, 1, 0, u"Team car choice"},
    };
    ASSERT_EQ(examples::all().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const examples::example& e = examples::all()[i];
        loggedanalysis a;
        std::u16string path = base::fromUtf8(std::string(QZN_EXAMPLES_DIR) + "/" + e.file);
        ASSERT_TRUE(a.readqz(path.c_str())) << e.file;
        EXPECT_TRUE(a.errors.empty()) << e.file;
        EXPECT_EQ(a.title, rows[i].title);
        EXPECT_EQ(a.nummeas(), rows[i].measures);
        EXPECT_EQ(a.numalts(), rows[i].alternatives);
        EXPECT_EQ(a.numtradesets(), rows[i].sets);
        EXPECT_EQ(a.scenarios.GetItemsInContainer(), rows[i].scenarios);
        EXPECT_EQ(a.groups.GetItemsInContainer(), rows[i].groups);
        // Every alternative has a utility between 0 and 1 under every set, and the weights
        // of the overall goal's members add up to 1.
        for (int s = 0; s < a.numtradesets(); ++s) {
            for (int j = 0; j < a.numalts(); ++j) {
                double u = a.g(0)->u(a.a(j), a.tset(s), nullptr);
                EXPECT_GE(u, 0.0) << e.file;
                EXPECT_LE(u, 1.0) << e.file;
            }
        }
        double sum = 0;
        for (int m = 0; m < a.nummeas(); ++m)
            sum += a.m(m)->overallweight;
        EXPECT_NEAR(sum, 1.0, 1e-9) << e.file;
        EXPECT_TRUE(a.errors.empty()) << e.file;
    }
}

// Every term of each committed example (the words for a measure, a goal, an alternative, a
// preference set ...) is a new analysis' own, but for those the example itself sets: nothing
// carries over from the example written before it.
TEST(Examples, EachExampleHasTheTermsItsOwnCodeSets) {
    const analysis fresh;
    for (const examples::example& e : examples::all()) {
        SCOPED_TRACE(e.file);
        loggedanalysis a;
        std::u16string path = base::fromUtf8(std::string(QZN_EXAMPLES_DIR) + "/" + e.file);
        ASSERT_TRUE(a.readqz(path.c_str()));
        for (int w = 0; w < static_cast<int>(vocab::count); ++w) {
            std::u16string expected = fresh.words[w];
            for (const auto& [word, text] : e.words)
                if (static_cast<int>(word) == w) expected = text;
            EXPECT_EQ(a.words[w], expected) << "term " << w;
        }
    }
}
