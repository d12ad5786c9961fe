// Numbers under a user's locale with a decimal comma: formatting, parsing, the analysis file
// and the preferences file still use the point, as they do in the C locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/PreferencesFile.h"
#include "app/shell/ViewColours.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/tests/Scratch.h"
#include "model/core/analysis.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"

namespace {

// The German locale scripts/setup generates: numbers with a decimal comma.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override { UseCommaLocale(); }
    void TearDown() override { UseCLocale(); }

    static void UseCommaLocale() {
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the locale de_DE.UTF-8 is missing (scripts/setup generates it)";
        std::locale::global(std::locale("de_DE.UTF-8"));
        // The locale really writes a comma, or the tests below prove nothing.
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        ASSERT_STREQ(text, "1,5");
        std::ostringstream stream;
        stream << 1.5;
        ASSERT_EQ(stream.str(), "1,5");
    }
    static void UseCLocale() {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }

    static std::u16string Take(char16_t* block) {
        std::u16string text(block ? block : u"");
        dllfree(block);
        return text;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    const testsupport::TempFolder scratch{"qzn-comma"};
};

TEST_F(CommaLocale, FormattingAndParsingUseThePoint) {
    EXPECT_EQ(base::format(u"%g|%.3f|%e", 1234.5, 0.25, 1.5), u"1234.5|0.250|1.500000e+00");
    EXPECT_EQ(base::format(u"% -.*f", 2, 3.14159), u" 3.14");
    EXPECT_EQ(base::parseDouble(u"1234.5"), 1234.5);
    std::size_t used = 0;
    EXPECT_EQ(base::parseDouble(u"1,5", &used), 1.0);
    EXPECT_EQ(used, 1u);
    double value = 0;
    EXPECT_TRUE(base::parseFiniteDouble(u"-0.125", value));
    EXPECT_EQ(value, -0.125);
    EXPECT_FALSE(base::parseFiniteDouble(u"0,125", value));
    EXPECT_TRUE(isanum(u"2.5"));
    EXPECT_FALSE(isanum(u"2,5"));

    // Utilities and weights as the windows show them.
    analysis a;
    a.initqz(true);
    a.uscalelow = 0;
    a.uscalehigh = 100;
    a.udecimals = 2;
    EXPECT_EQ(Take(stru(0.5, &a)), u" 50.00");
    EXPECT_EQ(Take(strw(0.25, false, &a)).find(u','), std::u16string::npos);
}

// The same bytes as in the C locale, read back to the same numbers.
TEST_F(CommaLocale, TheAnalysisFileIsTheSame) {
    auto build = [](analysis& a) {
        a.initqz(true);
        a.uscalelow = -1.5;
        a.uscalehigh = 2.25;
        a.m(0)->rangelow = 0.125;
        a.m(0)->rangehigh = 1234.5;
    };
    auto save = [this](analysis& a, const char* name) {
        return a.saveqz(scratch.file(name).c_str());
    };
    analysis a;
    build(a);
    ASSERT_TRUE(save(a, "comma.qzn"));
    UseCLocale();
    analysis c;
    build(c);
    ASSERT_TRUE(save(c, "point.qzn"));
    ASSERT_NO_FATAL_FAILURE(UseCommaLocale());
    EXPECT_EQ(Read(scratch / "comma.qzn"), Read(scratch / "point.qzn"));

    analysis back;
    ASSERT_TRUE(back.readqz(scratch.file("comma.qzn").c_str()));
    EXPECT_EQ(back.uscalelow, -1.5);
    EXPECT_EQ(back.uscalehigh, 2.25);
    EXPECT_EQ(back.m(0)->rangelow, 0.125);
    EXPECT_EQ(back.m(0)->rangehigh, 1234.5);
}

TEST_F(CommaLocale, ThePreferencesFileWritesAndReadsThePoint) {
    analysis a;
    a.initqz(true);
    a.uscalelow = -1.25;
    a.uscalehigh = 0.1 + 0.2; // a value that needs every digit
    ViewColourTable colours;
    ASSERT_TRUE(SavePreferencesFile(scratch.file("p.qzp"), a, colours));
    const std::string text = Read(scratch / "p.qzp");
    EXPECT_NE(text.find("UMin=\"-1.25\" UMax=\"0.30000000000000004\""), std::string::npos) << text;

    analysis b;
    b.initqz(true);
    ASSERT_EQ(LoadPreferencesFile(scratch.file("p.qzp"), b, colours), PreferencesLoad::loaded);
    EXPECT_EQ(b.uscalelow, -1.25);
    EXPECT_EQ(b.uscalehigh, 0.1 + 0.2);

    // A comma is no decimal separator in the file either.
    std::ofstream(scratch / "comma.qzp")
        << "<QZNPreferences><UtilityPreferences UDecimals='3' UMin='0,5' UMax='2.5'/>"
           "</QZNPreferences>";
    ASSERT_EQ(LoadPreferencesFile(scratch.file("comma.qzp"), b, colours), PreferencesLoad::loaded);
    EXPECT_EQ(b.uscalelow, 0.0);
    EXPECT_EQ(b.uscalehigh, 2.5);
}

} // namespace
