/*
 * Checks how view colours, terms and options are saved to a preferences file and read back. The
 * saving half compares the exact bytes and the tree of the document; the loading half checks which
 * settings a file may change and how far. Settings and SameTable capture and compare the state
 * before and after, and OutOfRange judges what damaged input leaves behind. Most loading goes
 * through LoadBody, which wraps a fragment in the root element, writes it to a scratch folder and
 * loads it into the fixture's analysis and table. The damage test instead parses in memory and
 * calls ApplyPreferencesDocument directly.
 */
#include "app/shell/PreferencesFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "app/shell/ViewColours.h"
#include "app/tests/shell/PreferencesRanges.h"
#include "base/tests/Scratch.h"
#include "base/text.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/namestyles.h"

namespace {

namespace fs = std::filesystem;
using shelltest::OutOfRange;

// Everything a preferences file may change, to compare before and after a load.
struct Settings {
    std::vector<std::u16string> words;
    std::int32_t namedisplay, udecimals, simruns, simseed, backupmins;
    double low, high;
    bool autobackup, keepbackup;
    std::vector<std::u16string> units;

    // Copies the values, so a snapshot stays as it was while the analysis is loaded into. The
    // units are taken from each goal because loading a utility term rewrites them.
    explicit Settings(analysis& a)
        : words(std::begin(a.words), std::end(a.words)), namedisplay(a.namedisplay),
          udecimals(a.udecimals), simruns(a.simruns), simseed(a.simseed), backupmins(a.backupmins),
          low(a.uscalelow), high(a.uscalehigh), autobackup(a.autobackup), keepbackup(a.keepbackup) {
        for (int i = 0; i < a.numgoals(); ++i)
            units.emplace_back(a.g(i)->getunits());
    }
    // Compares the doubles exactly. That is right here, since an untouched setting must be the
    // same value and not a close one.
    bool operator==(const Settings&) const = default;
};

bool SameEntry(const ViewColours& x, const ViewColours& y) {
    return x.viewid == y.viewid && x.modified == y.modified && x.itemnames == y.itemnames &&
           x.colors == y.colors;
}

// Entries are compared position by position, so two tables with the same entries in another order
// count as different.
bool SameTable(const ViewColourTable& x, const ViewColourTable& y) {
    if (x.size() != y.size()) return false;
    for (int i = 0; i < x.size(); ++i)
        if (!SameEntry(*x.vp(i), *y.vp(i))) return false;
    return true;
}

void ExpectInRange(analysis& a, const ViewColourTable& table, const std::string& context) {
    // OutOfRange answers with text and gives an empty one when nothing is wrong, so a failure
    // prints what was out of range.
    EXPECT_EQ(OutOfRange(a, table), "") << context;
}

class PreferencesFileTest : public ::testing::Test {
protected:
    PreferencesFileTest() {
        // initqz has to come first: the goals added next are placed under g(0), which it creates.
        a.initqz(true);
        AddGoal();
        AddGoal();
    }

    void AddGoal() { a.addgoal(makegoal(a.numgoals(), &a, a.g(0))); }

    std::u16string Path(const std::string& name) const { return base::u16((dir / name).string()); }

    std::string Write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps the bytes as given, which the damaged and multi-byte cases need. The
        // unnamed stream is closed at the end of the statement, so the file is complete when its
        // name is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return name;
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Loads into the fixture's own analysis and table, so what one load leaves behind is the
    // starting point of the next in the same test.
    PreferencesLoad Load(const std::string& name) {
        return LoadPreferencesFile(Path(name), a, table);
    }

    // Loads a preferences document of the given body in the root element.
    PreferencesLoad LoadBody(const std::string& body) {
        return Load(Write("body.qzp",
                          "<?xml version='1.0'?><QZNPreferences>" + body + "</QZNPreferences>"));
    }

    // scratch must be declared before dir, which is initialised from it. It is also destroyed
    // after the members below, so the folder outlasts them.
    const testsupport::TempFolder scratch{"qzn60-prefs"};
    const fs::path dir = scratch.path();
    analysis a;
    ViewColourTable table;
};

// ---- Saving. ----

TEST_F(PreferencesFileTest, TheFileHoldsTheTreeInItsOrder) {
    ViewColours* defaults = table.ForView(103);
    // An entry is written when it is marked as modified; changing a colour without the mark would
    // leave it out of the file.
    defaults->modified = true;
    // Red is the lowest byte, so the file shows 1 + 2*256 + 3*65536 = 197121.
    defaults->colors[1] = RGB(1, 2, 3);
    // Covers the escapes in an attribute: <, & and the quotes are replaced while > stays as it is,
    // and the accented letter is written as two UTF-8 bytes.
    a.words[static_cast<int>(vocab::measure)] = u"Crit\u00e8re <1> & \"2\"";
    ASSERT_TRUE(SavePreferencesFile(Path("p.qzp"), a, table));
    std::string expected =
        "<?xml version='1.0'?>\n"
        "<!--Corvane(R) preferences file-->\n"
        "<QZNPreferences type=\"QZN Preferences\">\n\t<ColorPreferences>"
        "\n\t\t<ColorScheme View=\"Defaults\" ID=\"103\">"
        "\n\t\t\t<Color Name=\"Background\" RGB=\"15859695\"/>"
        "\n\t\t\t<Color Name=\"Text\" RGB=\"197121\"/>"
        "\n\t\t</ColorScheme>\n\t</ColorPreferences>"
        "<NamePreferences MeasureName=\"Crit\xC3\xA8re &lt;1> &amp; &quot;2&quot;\" "
        "GoalName=\"Goal\" AltName=\"Alternative\" PrefsetName=\"Preference Set\" "
        "UtilityName=\"Utility\" LevelName=\"Level\" WeightName=\"Weight\" "
        "ImportanceName=\"Importance\" NameType=\"112\">"
        "\n\t\n\t\n\t\n\t\n\t\n\t\n\t\n\t\n\t</NamePreferences>\n"
        "<UtilityPreferences UDecimals=\"3\" UMin=\"0\" UMax=\"1\">\n\t\n\t\n\t"
        "</UtilityPreferences>\n"
        "<SimulationPreferences NumSim=\"100\" SimSeed=\"10000\">\n\t\n\t"
        "</SimulationPreferences>\n"
        "<BackupPreferences TimeBackupOn=\"0\" TimeBackupMin=\"10\" KeepBackupOn=\"0\">"
        "\n\t\n\t\n\t</BackupPreferences>\n"
        "</QZNPreferences>\n";
    // A comparison of bytes, so any change in white space, attribute order or number format fails
    // here even if the file would still load.
    EXPECT_EQ(Read(dir / "p.qzp"), expected);
}

TEST_F(PreferencesFileTest, TheDocumentKeepsEveryTextNodeApart) {
    pugi::xml_document doc;
    BuildPreferencesDocument(doc, a, table);
    std::vector<std::string> nodes;
    pugi::xml_node root = doc.document_element();
    // Text nodes are listed with their content and elements by name. Nothing stands between
    // ColorPreferences and NamePreferences, which is why the saved file has them on one line.
    for (pugi::xml_node n : root.children())
        nodes.push_back(n.type() == pugi::node_pcdata ? "text " + std::string(n.value())
                                                      : n.name());
    EXPECT_EQ(nodes, (std::vector<std::string>{"text \n\t", "ColorPreferences", "NamePreferences",
                                               "text \n", "UtilityPreferences", "text \n",
                                               "SimulationPreferences", "text \n",
                                               "BackupPreferences", "text \n"}));
    // No changed colours: the element holds only its closing text.
    pugi::xml_node colours = root.child("ColorPreferences");
    ASSERT_EQ(std::distance(colours.begin(), colours.end()), 1);
    EXPECT_STREQ(colours.first_child().value(), "\n\t");
    // One text for each attribute.
    for (auto [element, count] : {std::pair{"NamePreferences", 9},
                                  {"UtilityPreferences", 3},
                                  {"SimulationPreferences", 2},
                                  {"BackupPreferences", 3}}) {
        // The white space texts are separate nodes, one for each attribute: NamePreferences has 9,
        // for its eight terms and NameType. Joined into one node they would look the same in the
        // file but fail this count.
        pugi::xml_node e = root.child(element);
        EXPECT_EQ(std::distance(e.begin(), e.end()), count) << element;
        EXPECT_EQ(std::distance(e.attributes_begin(), e.attributes_end()), count) << element;
        for (pugi::xml_node t : e.children())
            EXPECT_STREQ(t.value(), "\n\t");
    }
}

// Only the listed kinds are written, in their order, and only when changed.
TEST_F(PreferencesFileTest, OnlyChangedEntriesOfTheListedKindsAreWritten) {
    // 100 and 303 are entries the table has but the file does not list, so marking them must have
    // no effect.
    for (int id : {100, 152, 122, 105, 303})
        table.ForView(id)->modified = true;
    pugi::xml_document doc;
    BuildPreferencesDocument(doc, a, table);
    std::vector<std::pair<std::string, int>> written;
    for (pugi::xml_node s :
         doc.document_element().child("ColorPreferences").children("ColorScheme"))
        written.emplace_back(s.attribute("View").value(), s.attribute("ID").as_int());
    // The order is neither that of the marking nor that of the numbers: 105, 152, 122 is the
    // writer's own.
    EXPECT_EQ(written,
              (std::vector<std::pair<std::string, int>>{
                  {"RankingWindow", 105}, {"CompareAlternatives", 152}, {"DynamicSensTop", 122}}));
}

TEST_F(PreferencesFileTest, SavingThenLoadingGivesTheSameSettings) {
    // Eight terms, because the file stores the first eight words; the others have no attribute in
    // it.
    const char16_t* terms[] = {u"Criterion", u"Objective", u"Option", u"Viewpoint",
                               u"Value",     u"Score",     u"Wt",     u"Priority"};
    for (int i = 0; i < 8; ++i)
        a.words[i] = terms[i];
    a.namedisplay = IDC_NAMES_BY_ID_AND_NAME;
    a.udecimals = 5;
    a.uscalelow = -1.25;
    // The sum is 0.30000000000000004. Written with too few digits it would come back as 0.3 and
    // fail the exact comparison below.
    a.uscalehigh = 0.1 + 0.2; // a value that needs every digit
    a.simruns = 250;
    a.simseed = 31999;
    a.autobackup = true;
    a.backupmins = 17;
    a.keepbackup = true;
    ViewColours* table152 = table.ForView(152);
    table152->modified = true;
    table152->colors[3] = RGB(9, 8, 7);
    ViewColours* hierarchy = table.ForView(117);
    hierarchy->modified = true;
    hierarchy->itemnames[4] = u"Category <node> & \u00e9";
    ASSERT_TRUE(SavePreferencesFile(Path("p.qzp"), a, table));
    // Snapshots of what was saved, for comparison with the analysis and table that are loaded.
    Settings saved(a);
    ViewColourTable savedTable = table;

    // Into another analysis whose every setting differs.
    analysis other;
    other.initqz(true);
    other.addgoal(makegoal(1, &other, other.g(0)));
    other.udecimals = 2;
    other.uscalehigh = 10;
    other.simruns = 7;
    other.backupmins = 3;
    other.namedisplay = IDC_NAMES_BY_ID;
    ViewColourTable otherTable;
    // A change the file knows nothing of. Loading has to undo it, as the colour table is replaced
    // and not merged with the old one.
    otherTable.ForView(151)->modified = true;
    otherTable.ForView(151)->colors[0] = 0;
    ASSERT_EQ(LoadPreferencesFile(Path("p.qzp"), other, otherTable), PreferencesLoad::loaded);

    Settings loaded(other);
    EXPECT_EQ(loaded.words, saved.words);
    EXPECT_EQ(loaded.namedisplay, IDC_NAMES_BY_ID_AND_NAME);
    EXPECT_EQ(loaded.udecimals, 5);
    EXPECT_EQ(loaded.low, -1.25);
    EXPECT_EQ(loaded.high, 0.1 + 0.2);
    EXPECT_EQ(loaded.simruns, 250);
    EXPECT_EQ(loaded.simseed, 31999);
    EXPECT_TRUE(loaded.autobackup);
    EXPECT_EQ(loaded.backupmins, 17);
    EXPECT_TRUE(loaded.keepbackup);
    // The colours, with the table of the compare-alternatives kind in its own entry, and
    // an entry the file does not name back at its default.
    EXPECT_TRUE(SameTable(otherTable, savedTable));
    // SameTable has compared everything already; this names the one colour that would show entry
    // 152 ending up in another place.
    EXPECT_EQ(otherTable.ForView(152)->colors[3], RGB(9, 8, 7));
    EXPECT_FALSE(otherTable.ForView(151)->modified);
    // Every goal takes the utility term as its units.
    for (const std::u16string& units : loaded.units)
        EXPECT_EQ(units, u"Value");
}

TEST_F(PreferencesFileTest, AFileThatCannotBeWrittenIsRefused) {
    EXPECT_FALSE(SavePreferencesFile(Path("missing/p.qzp"), a, table));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // An existing file is replaced whole.
    Write("p.qzp", std::string(5000, 'x'));
    ASSERT_TRUE(SavePreferencesFile(Path("p.qzp"), a, table));
    EXPECT_EQ(Read(dir / "p.qzp").find("xxxx"), std::string::npos);
}

// ---- Loading what is not a preferences file changes nothing. ----

TEST_F(PreferencesFileTest, FilesThatAreNotPreferencesChangeNothing) {
    // Both settings are moved off their defaults. A refused load that reset them to the defaults
    // would otherwise go unnoticed.
    table.ForView(105)->modified = true;
    a.udecimals = 4;
    Settings before(a);
    ViewColourTable tableBefore = table;
    struct Case {
        const char* name;
        std::string bytes;
        PreferencesLoad result;
    };
    // Broken XML is unreadable, and well-formed XML with another root is notPreferences. The
    // unclosed file has a complete UDecimals before the break, which must not be applied. A
    // preferences element below another root does not count. The binary case gives its length, as
    // it starts with a zero byte that would end the string.
    const Case cases[] = {
        {"empty", "", PreferencesLoad::unreadable},
        {"text", "Just some words", PreferencesLoad::unreadable},
        {"unclosed", "<QZNPreferences><UtilityPreferences UDecimals='1'/>",
         PreferencesLoad::unreadable},
        {"binary", std::string("\x00\xFF\xFE<\x01\x02", 6), PreferencesLoad::unreadable},
        {"other root", "<Preferences><UtilityPreferences UDecimals='1'/></Preferences>",
         PreferencesLoad::notPreferences},
        {"nested root", "<Other><QZNPreferences/></Other>", PreferencesLoad::notPreferences},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(Write("bad.qzp", c.bytes)), c.result) << c.name;
        EXPECT_EQ(Settings(a), before) << c.name;
        EXPECT_TRUE(SameTable(table, tableBefore)) << c.name;
    }
    EXPECT_EQ(Load("no such file.qzp"), PreferencesLoad::unreadable);
    // A folder, a device and a file far larger than any preferences are not read.
    EXPECT_EQ(LoadPreferencesFile(base::u16(dir.string()), a, table), PreferencesLoad::unreadable);
    // This device delivers bytes without end, so a loader that read up to the end of the file
    // would never return.
    EXPECT_EQ(LoadPreferencesFile(u"/dev/zero", a, table), PreferencesLoad::unreadable);
    Write("huge.qzp", "<QZNPreferences>");
    // Grows the file to 17 MiB; what follows the opening tag is zero bytes.
    fs::resize_file(dir / "huge.qzp", 17 * 1024 * 1024);
    EXPECT_EQ(Load("huge.qzp"), PreferencesLoad::unreadable);
    EXPECT_EQ(Settings(a), before);
}

// ---- What a loaded file may set. ----

TEST_F(PreferencesFileTest, MissingElementsLeaveTheirSettingsMissingAttributesEmptyThem) {
    a.words[static_cast<int>(vocab::goal)] = u"Objective";
    a.simruns = 300;
    ASSERT_EQ(LoadBody("<NamePreferences MeasureName='Criterion'/>"), PreferencesLoad::loaded);
    EXPECT_EQ(a.word(vocab::measure), u"Criterion");
    // The element is there but has no GoalName, so the term becomes empty. simruns belongs to an
    // element that is absent and keeps its 300.
    EXPECT_EQ(a.word(vocab::goal), u"");
    EXPECT_EQ(a.namedisplay, 112); // 0 is no reference style: kept
    EXPECT_EQ(a.simruns, 300);

    // The load above emptied the term. It is set again to show that a file without NamePreferences
    // leaves it alone.
    a.words[static_cast<int>(vocab::goal)] = u"Objective";
    ASSERT_EQ(LoadBody("<UtilityPreferences UDecimals='4'/>"), PreferencesLoad::loaded);
    EXPECT_EQ(a.word(vocab::goal), u"Objective");
    EXPECT_EQ(a.udecimals, 4);
}

TEST_F(PreferencesFileTest, LoadingResetsColoursTheFileDoesNotName) {
    // Entry 117 is changed here and not named by the file, so it has to be back at its default
    // after the load.
    table.ForView(117)->modified = true;
    table.ForView(117)->colors[5] = RGB(1, 1, 1);
    ASSERT_EQ(LoadBody("<ColorPreferences><ColorScheme View='Anything' ID='300'>"
                       "<Color Name='Background' RGB='255'/><Color Name='Text' RGB='65280'/>"
                       "<Color Name='Extra' RGB='16711680'/></ColorScheme></ColorPreferences>"),
              PreferencesLoad::loaded);
    ViewColourTable defaults;
    EXPECT_TRUE(SameEntry(*table.ForView(117), *defaults.ForView(117)));
    // The ID alone finds the entry: the View name "Anything" matches nothing and is not held
    // against it.
    const ViewColours& e = *table.ForView(300);
    EXPECT_TRUE(e.modified);
    EXPECT_EQ(e.itemnames, (std::vector<std::u16string>{u"Background", u"Text", u"Extra"}));
    // The numbers hold red in the lowest byte: 255 is pure red, 255*256 = 65280 pure green and
    // 255*65536 = 16711680 pure blue.
    EXPECT_EQ(e.colors[0], RGB(255, 0, 0));
    EXPECT_EQ(e.colors[1], RGB(0, 255, 0));
    EXPECT_EQ(e.colors[2], RGB(0, 0, 255));
}

// Out-of-range entries are ignored, numbers are brought into the option dialogs' ranges.
TEST_F(PreferencesFileTest, OutOfRangeValuesAreClampedOrIgnored) {
    struct Case {
        std::string body;
        std::function<void(const analysis&)> check;
    };
    // Too large for any integer type used here. It must end at the nearest limit, as wrapping
    // round could give some number within the range.
    const std::string huge = "99999999999999999999999";
    // Numbers are read up to the first character that does not fit, so '2.9x' gives 2 decimal
    // places. Missing UMin and UMax both read as 0, are therefore equal and leave the scale alone.
    // The pair -1.7e308 and 1.7e308 is refused although both are finite, because their difference
    // overflows to infinity.
    const Case cases[] = {
        // Decimal places.
        {"<UtilityPreferences UDecimals='25' UMin='0' UMax='1'/>",
         [](const analysis& x) { EXPECT_EQ(x.udecimals, 10); }},
        {"<UtilityPreferences UDecimals='-3' UMin='0' UMax='1'/>",
         [](const analysis& x) { EXPECT_EQ(x.udecimals, 0); }},
        {"<UtilityPreferences UDecimals='" + huge + "' UMin='0' UMax='1'/>",
         [](const analysis& x) { EXPECT_EQ(x.udecimals, 10); }},
        {"<UtilityPreferences UDecimals='2.9x' UMin='0' UMax='1'/>",
         [](const analysis& x) { EXPECT_EQ(x.udecimals, 2); }},
        // Utility scale: taken only when the ends differ and are finite.
        {"<UtilityPreferences UDecimals='3' UMin='0.5' UMax='0.5'/>",
         [](const analysis& x) { EXPECT_EQ(x.uscalelow, -2); }},
        {"<UtilityPreferences UDecimals='3'/>",
         [](const analysis& x) { EXPECT_EQ(x.uscalehigh, 2); }},
        {"<UtilityPreferences UDecimals='3' UMin='nan' UMax='1'/>",
         [](const analysis& x) { EXPECT_EQ(x.uscalelow, -2); }},
        {"<UtilityPreferences UDecimals='3' UMin='0' UMax='inf'/>",
         [](const analysis& x) { EXPECT_EQ(x.uscalehigh, 2); }},
        {"<UtilityPreferences UDecimals='3' UMin='0' UMax='1e400'/>",
         [](const analysis& x) { EXPECT_EQ(x.uscalehigh, 2); }},
        {"<UtilityPreferences UDecimals='3' UMin='-1.7e308' UMax='1.7e308'/>",
         [](const analysis& x) { EXPECT_EQ(x.uscalelow, -2); }},
        {"<UtilityPreferences UDecimals='3' UMin='10' UMax='-5'/>",
         [](const analysis& x) {
             // Ends in falling order are accepted as they stand; they need to differ, not to rise.
             EXPECT_EQ(x.uscalelow, 10);
             EXPECT_EQ(x.uscalehigh, -5);
         }},
        // Simulation.
        {"<SimulationPreferences NumSim='-5' SimSeed='-1'/>",
         [](const analysis& x) {
             // The lower limits are 2 runs and seed 0.
             EXPECT_EQ(x.simruns, 2);
             EXPECT_EQ(x.simseed, 0);
         }},
        {"<SimulationPreferences NumSim='" + huge + "' SimSeed='40000'/>",
         [](const analysis& x) {
             // The upper limits are 5000 runs and seed 32000, so 40000 is brought down to 32000.
             EXPECT_EQ(x.simruns, 5000);
             EXPECT_EQ(x.simseed, 32000);
         }},
        // Backups.
        {"<BackupPreferences TimeBackupOn='1' TimeBackupMin='0' KeepBackupOn='7'/>",
         [](const analysis& x) {
             // Any number but 0 switches a flag on, as the 7 shows; the minutes start at 1.
             EXPECT_TRUE(x.autobackup);
             EXPECT_EQ(x.backupmins, 1);
             EXPECT_TRUE(x.keepbackup);
         }},
        {"<BackupPreferences TimeBackupOn='0' TimeBackupMin='61'/>",
         [](const analysis& x) {
             // KeepBackupOn is missing here and reads as 0, which is off. 61 minutes come down to
             // the limit of 60.
             EXPECT_FALSE(x.autobackup);
             EXPECT_EQ(x.backupmins, 60);
             EXPECT_FALSE(x.keepbackup);
         }},
        {"<BackupPreferences TimeBackupMin='-" + huge + "'/>",
         [](const analysis& x) { EXPECT_EQ(x.backupmins, 1); }},
        // Reference style: only the three the dialog offers.
        {"<NamePreferences NameType='7'/>",
         [](const analysis& x) { EXPECT_EQ(x.namedisplay, 113); }},
        {"<NamePreferences NameType='114'/>",
         [](const analysis& x) { EXPECT_EQ(x.namedisplay, 114); }},
        // Terms are cut to 20 units, never through a surrogate pair.
        {"<NamePreferences MeasureName='123456789012345678901234' "
         "GoalName='1234567890123456789\xF0\x9F\x98\x80'/>",
         [](const analysis& x) {
             // The first term loses 4 of its 24 characters. The second has 19 digits and a
             // character of two units, 21 in all; a cut at 20 would split the pair, so it is cut
             // at 19.
             EXPECT_EQ(x.word(vocab::measure), u"12345678901234567890");
             EXPECT_EQ(x.word(vocab::goal), u"1234567890123456789");
         }},
    };
    for (const Case& c : cases) {
        // Starting values for each case, away from the defaults, so that a kept value can be told
        // from one that was reset. Settings not listed carry over from the case before, so a check
        // looks only at what its own file affects.
        a.udecimals = 3;
        a.uscalelow = -2;
        a.uscalehigh = 2;
        a.namedisplay = 113;
        ASSERT_EQ(LoadBody(c.body), PreferencesLoad::loaded) << c.body;
        SCOPED_TRACE(c.body);
        c.check(a);
        // Besides the setting under test, the whole analysis and table must still be within their
        // ranges.
        ExpectInRange(a, table, c.body);
    }
}

TEST_F(PreferencesFileTest, ColourEntriesTheTableCannotHoldAreIgnored) {
    ViewColourTable defaults;
    // The table takes IDs from 100 to 303, and 99 and 304 lie just outside. 4294967399 is 2^32 +
    // 103: cut to 32 bits it would turn into 103 and change a real entry.
    for (const char* id :
         {"99", "304", "-103", "0", "abc", "", "4294967399", "99999999999999999999999"}) {
        ASSERT_EQ(LoadBody(std::string("<ColorPreferences><ColorScheme ID='") + id +
                           "'><Color Name='Background' RGB='1'/></ColorScheme>"
                           "</ColorPreferences>"),
                  PreferencesLoad::loaded);
        EXPECT_TRUE(SameTable(table, defaults)) << id;
    }

    // More than a hundred colours: the first hundred are kept.
    std::string colours;
    // Name and colour both carry the position, so the check of the last kept entry shows that the
    // first hundred stayed and not some other hundred.
    for (int j = 0; j < 150; ++j)
        colours += "<Color Name='Item " + std::to_string(j) + "' RGB='" + std::to_string(j) + "'/>";
    ASSERT_EQ(LoadBody("<ColorPreferences><ColorScheme ID='103'>" + colours +
                       "</ColorScheme></ColorPreferences>"),
              PreferencesLoad::loaded);
    const ViewColours& e = *table.ForView(103);
    ASSERT_EQ(e.itemnames.size(), 100u);
    EXPECT_EQ(e.itemnames[99], u"Item 99");
    EXPECT_EQ(e.colors[99], 99u);

    // Colours that are no colour keep the position's colour; names are cut to 255.
    ASSERT_EQ(LoadBody("<ColorPreferences><ColorScheme ID='105'>"
                       "<Color Name='A' RGB='-1'/><Color Name='B' RGB='16777216'/>"
                       "<Color Name='C' RGB='4294967295'/><Color Name='" +
                       std::string(300, 'n') +
                       "' RGB='16777215'/><Color/>"
                       "</ColorScheme></ColorPreferences>"),
              PreferencesLoad::loaded);
    // The three refused colours, -1, 16777216 and 4294967295, have to leave the defaults of their
    // own positions, so the untouched table is the reference.
    const ViewColours& r = *defaults.ForView(105);
    const ViewColours& loaded = *table.ForView(105);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(loaded.colors[j], r.colors[j]) << j;
    // 16777215 is 0xFFFFFF, the largest number accepted as a colour; 16777216 above is the first
    // one refused.
    EXPECT_EQ(loaded.colors[3], 0xFFFFFFu);
    EXPECT_EQ(loaded.itemnames[3], std::u16string(255, u'n'));
    EXPECT_EQ(loaded.itemnames[4], u"");
    // A Color element without attributes still takes its position: the name is empty and the
    // missing number reads as 0, which is a valid colour.
    EXPECT_EQ(loaded.colors[4], 0u);
    ExpectInRange(a, table, "colours");
}

// A damaged file is either refused without a change or read into settings that stay in
// range: every truncation and a set of byte changes at every position of a saved file.
TEST_F(PreferencesFileTest, DamagedFilesStayInRange) {
    // With two entries marked, the file contains colour schemes too, so the damage also reaches
    // their IDs, names and numbers.
    table.ForView(114)->modified = true;
    table.ForView(152)->modified = true;
    ASSERT_TRUE(SavePreferencesFile(Path("good.qzp"), a, table));
    const std::string good = Read(dir / "good.qzp");
    analysis target;
    target.initqz(true);
    const Settings fresh(target);
    ASSERT_FALSE(fresh.units.front().empty());
    // Puts target back to the fresh settings, applies the bytes and checks two things: a refused
    // document has changed nothing, and whatever was accepted is in range.
    auto check = [&](const std::string& bytes, const std::string& what) {
        // Each case starts from the same settings.
        std::copy(fresh.words.begin(), fresh.words.end(), std::begin(target.words));
        // Written out field by field because Settings is a snapshot without a way back. A setting
        // added to it has to be restored here too, or one case would influence the next.
        target.namedisplay = fresh.namedisplay;
        target.udecimals = fresh.udecimals;
        target.uscalelow = fresh.low;
        target.uscalehigh = fresh.high;
        target.simruns = fresh.simruns;
        target.simseed = fresh.simseed;
        target.backupmins = fresh.backupmins;
        target.autobackup = fresh.autobackup;
        target.keepbackup = fresh.keepbackup;
        // Loading a utility term also rewrites the units of the goals, so restoring the words
        // alone would not be enough.
        for (int i = 0; i < target.numgoals(); ++i)
            target.g(i)->setunits(fresh.units[static_cast<std::size_t>(i)].c_str());
        ViewColourTable colours;
        pugi::xml_document doc;
        PreferencesLoad result = PreferencesLoad::unreadable;
        // Parsed from memory, without a file for each of the many cases. Bytes that do not parse
        // skip the call and keep the result at unreadable.
        if (doc.load_buffer(bytes.data(), bytes.size()))
            result = ApplyPreferencesDocument(doc, target, colours);
        if (result != PreferencesLoad::loaded) {
            EXPECT_TRUE(Settings(target) == fresh) << what;
            // The table was made for this case, so unchanged means equal to a new one.
            EXPECT_TRUE(SameTable(colours, ViewColourTable())) << what;
        }
        ExpectInRange(target, colours, what);
    };
    // Every proper beginning of the file, from nothing at all to all but its last byte.
    for (std::size_t n = 0; n < good.size(); ++n)
        check(good.substr(0, n), "cut at " + std::to_string(n));
    for (std::size_t i = 0; i < good.size(); ++i)
        for (char c : {'-', '9', '\0', '\xFF', '"'}) {
            std::string bytes = good;
            bytes[i] = c;
            // The mask prints 0xFF as 255 even where char is signed, in which case it would show
            // as -1.
            check(bytes, "byte " + std::to_string(i) + " = " + std::to_string(c & 0xFF));
        }
}

TEST_F(PreferencesFileTest, DeeplyNestedAndRepeatedElementsAreHandled) {
    std::string deep;
    // A hundred thousand levels, enough to run out of stack if the tree were walked with one call
    // for each level. The elements are unknown ones, so the file loads without setting anything.
    for (int i = 0; i < 100000; ++i)
        deep += "<x>";
    for (int i = 0; i < 100000; ++i)
        deep += "</x>";
    EXPECT_EQ(LoadBody(deep), PreferencesLoad::loaded);
    std::string many = "<ColorPreferences>";
    // The IDs run from 100 to 399 and start again, so each entry is set over and over, and those
    // from 304 up have to be ignored every time.
    for (int i = 0; i < 20000; ++i)
        many += "<ColorScheme ID='" + std::to_string(100 + i % 300) +
                "'><Color RGB='5'/></ColorScheme>";
    many += "</ColorPreferences>";
    EXPECT_EQ(LoadBody(many), PreferencesLoad::loaded);
    ExpectInRange(a, table, "repeated");
    // 303 is the last ID the table takes; repeating it must end in the same colour as naming it
    // once.
    EXPECT_EQ(table.ForView(303)->colors[0], 5u);
}

} // namespace
