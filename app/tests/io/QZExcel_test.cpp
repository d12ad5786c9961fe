// The workbook kind without windows: the matrix of levels and the data tables written and read
// back, the calculating workbook's layout and formulas, and the readers' refusals.
#include <gtest/gtest.h>

#include <functional>

#include "app/io/QZExcel.h"
#include "app/tests/io/ExcelTestModel.h"
#include "base/format.h"
#include "model/prefs/directsuf.h"
#include "platform/workbook/XlsxReader.h"
#include "platform/workbook/XlsxWriter.h"

namespace {

using namespace iotest;
using workbook::CellValue;

// Drives QZExcel against the fixture's analysis and judges it by the cells in the files it writes.
// Typically a test fills ana, lets a QZExcel write a workbook into the scratch folder and opens
// that file with the workbook library, so a wrong layout cannot hide behind a reader that shares
// the mistake. Round trips spoil or restart the model between writing and reading, so that only
// the file can bring the values back. Message boxes must be queued on user before the call that
// raises them, and user.Done() afterwards checks that they came.
class ExcelTest : public IoTest {
protected:
    // A failed read marks the test as failed but does not stop it; the caller goes on with
    // whatever the book holds.
    workbook::Workbook Read(const char* name) {
        workbook::Workbook book;
        workbook::Status status = workbook::ReadXlsx(scratch / name, book);
        EXPECT_TRUE(status) << base::toUtf8(status.message());
        return book;
    }
    // Rows and columns count from one, so Text(b, 13, 2) looks at B13 of the first sheet. A cell
    // expected to be blank is compared with the empty string.
    static std::u16string Text(const workbook::Workbook& b, int row, int column) {
        return workbook::DisplayText(b.Sheets().at(0).Cell(row, column));
    }
    // A cell without a number gives -1e300 rather than 0, so a missing value cannot pass for an
    // expected zero.
    static double Number(const workbook::Workbook& b, int row, int column) {
        return workbook::NumberOf(b.Sheets().at(0).Cell(row, column)).value_or(-1e300);
    }
    // Gives the first matching name's cell in the A1 form, without its sheet. The empty string
    // means that no such name is defined, which tests use to show that a name was left out.
    std::u16string DefinedCell(const workbook::Workbook& b, std::u16string_view name) {
        for (const workbook::DefinedName& n : b.Names())
            if (n.name == name) return base::fromUtf8(workbook::CellReference(n.row, n.column));
        return u"";
    }
    // Each call makes a new exporter on the same analysis, so the counts one reader gathers do not
    // carry over into the next. The file need not exist yet.
    std::unique_ptr<QZExcel> Excel(const char* name) {
        auto x = std::make_unique<QZExcel>(&ana);
        x->path = scratch.file(name);
        return x;
    }
    std::u16string SetName() { return ana.curtrades()->name(); }
    // Equal cells; numbers the model computes (a measure's preferred levels from its SUF, say)
    // may differ in their last bits.
    static bool Same(const CellValue& x, const CellValue& y) {
        const double* p = std::get_if<double>(&x);
        const double* q = std::get_if<double>(&y);
        // The tolerance is relative above 1 and absolute below it: values near 28000 may differ by
        // about 2.8e-8, values near 0.5 by 1e-12.
        if (p && q) return std::fabs(*p - *q) <= 1e-12 * std::max(1.0, std::fabs(*p));
        // Any other pair must match in kind as well as value, so the number 3 and the text "3"
        // count as different.
        return x == y;
    }
    // The cells in which two sheets differ, as "B7: 3 | 4" lines.
    static std::string Differences(const workbook::Worksheet& a, const workbook::Worksheet& b) {
        std::string out;
        auto note = [&](int r, int c) {
            out += workbook::CellReference(r, c) + ": " + base::toUtf8(workbook::DisplayText(a.Cell(r, c))) +
                   " | " + base::toUtf8(workbook::DisplayText(b.Cell(r, c))) + "\n";
        };
        // Two passes are needed because a cell may be present in only one of the sheets.
        for (const auto* s : {&a, &b})
            for (const auto& [r, cells] : s->Rows())
                for (const auto& [c, v] : cells) {
                    const CellValue* x = a.Cell(r, c);
                    const CellValue* y = b.Cell(r, c);
                    // The pass over a notes each mismatch, and the pass over b adds only cells
                    // that a lacks. With 3 in a's B7 and 4 in b's, the first pass notes it and the
                    // second skips it because x is not null. The null tests must come before Same,
                    // which takes references.
                    if ((s == &a || !x) && (!x || !y || !Same(*x, *y))) note(r, c);
                }
        return out;
    }
};

TEST_F(ExcelTest, TheMatrixOfLevelsIsLaidOutAndReadBack) {
    BuildCars(ana);
    ASSERT_TRUE(Excel("levels.xlsx")->ExportLevels());
    // The layout checked here has the two counts in B1 and B2, title and note in B3 and B4, column
    // names in row 5 and one alternative per row from row 6.
    workbook::Workbook b = Read("levels.xlsx");
    EXPECT_EQ(Text(b, 1, 1), u"Number of Alternatives = ");
    EXPECT_EQ(Number(b, 1, 2), 2);
    EXPECT_EQ(Text(b, 2, 1), u"Number of Measures and Categories = ");
    EXPECT_EQ(Number(b, 2, 2), 4); // Cost, its category Fuel, Safety, Comfort
    EXPECT_EQ(Text(b, 3, 2), u"Cars \u00e9t\u00e9");
    EXPECT_EQ(Text(b, 4, 2), u"Note \u4e2d");
    EXPECT_EQ(Text(b, 5, 2), u"Cost (US$)");
    EXPECT_EQ(Text(b, 5, 3), u"Fuel");
    EXPECT_EQ(Text(b, 6, 1), u"Sedan \u00fc");
    EXPECT_EQ(Number(b, 6, 2), 12500);
    EXPECT_EQ(Text(b, 7, 5), u"Low");

    // Reading into a second analysis shows that the values come from the file and not from ana.
    analysis other;
    other.initqz(true);
    QZExcel reader(&other);
    reader.path = scratch.file("levels.xlsx");
    reader.importMode = 0;
    ASSERT_TRUE(reader.ImportNewAnalysis());
    ASSERT_EQ(other.numalts(), 2);
    // The four columns come back as four measures, the category Fuel among them, which is why
    // Safety is m(2) and Comfort m(3) below.
    ASSERT_EQ(other.nummeas(), 4);
    EXPECT_EQ(std::u16string(other.a(0)->name()), u"Sedan \u00fc");
    EXPECT_EQ(std::u16string(other.m(2)->name()), u"Safety \u00c5");
    EXPECT_EQ(other.a(0)->getlev(other.m(2)), 7.5);
    EXPECT_TRUE(other.m(3)->labelled);
    EXPECT_EQ(LabelOf(other.a(1), other.m(3)), u"Low");
    EXPECT_EQ(other.title, u"Cars \u00e9t\u00e9");
}

// The data tables come back as they were written: written, read and written again, the two
// workbooks are equal cell for cell.
TEST_F(ExcelTest, EachDataTableWritesReadsAndWritesAgainTheSame) {
    // Cuts, units and three kinds of distribution are added so that the tables carry more than
    // plain levels. A value that one side drops then shows up as a differing cell.
    CarModel car = BuildCars(ana);
    car.cost->uppercut = 28000;
    car.fuel->setunits(u"l/100km");
    norm* n = makenorm(car.safety, car.first);
    n->mean = 7;
    n->stddev = 1.5;
    car.first->setlevel(car.safety, n);
    disc* d = makedisc(car.cost, car.second);
    d->count = 2;
    // count says how many entries of probs and values are in use; the two probabilities used here
    // add up to 1.
    d->probs[0] = 0.25, d->values[0] = 24000, d->probs[1] = 0.75, d->values[1] = 27000;
    car.second->setlevel(car.cost, d);
    unif* u = makeunif(car.fuel, car.first);
    u->low = 2, u->high = 4;
    car.first->setlevel(car.fuel, u);
    struct Table {
        const char* name;
        // The pointers are to members of the base class QZExport and are called on a QZExcel, so
        // one loop can run the four pairs of writer and reader.
        void (QZExport::*write)(const std::u16string&);
        void (QZExport::*read)();
        // Null for the tables whose reading asks nothing. Otherwise it is a format whose %s takes
        // the preference set's name.
        const char16_t* question;
        // Undoes what the table holds, so only the reading can bring it back.
        std::function<void()> forget;
    };
    tradeset* set = ana.curtrades();
    // The structure stands last because its forget starts the analysis anew, while the other
    // entries work on car and set as they were built.
    const Table tables[] = {
        {"probabilities", &QZExport::WriteProbabilities, &QZExport::ReadProbabilities, nullptr,
         [&] {
             // Puts a newly made level in place of the normal, discrete and uniform ones. The
             // casts give the list one element type, since car holds both measures and a category.
             for (int i = 0; i < ana.numalts(); ++i)
                 for (namedclass* c : {(namedclass*)car.cost, (namedclass*)car.safety, (namedclass*)car.fuel})
                     ana.a(i)->setlevel(c, makelevel(c, ana.a(i)));
         }},
        {"weights", &QZExport::WriteWeights, &QZExport::ReadWeights,
         u"%s preference already exists. Replace existing weights?",
         [&] {
             // Upsetting one weight and one category value is enough: if the reader passed over
             // either, the second workbook would carry 0.9 or 7 in its place.
             set->mufs.mu(0)->weights.set(0.9, 0);
             set->catvals.nv(car.cost->index)->set(7.0, 0);
         }},
        {"functions", &QZExport::WriteUtilityFunctions, &QZExport::ReadUtilityFunctions,
         u"%s preference already exists. Replace existing utility functions?",
         [&] {
             for (int i = 0; i < set->sufs.GetItemsInContainer(); ++i)
                 set->sufs.s(i)->initsuf();
         }},
        {"structure", &QZExport::WriteStructure, &QZExport::ReadStructure, nullptr,
         [&] { ana.initqz(true); }},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        std::string first = std::string(t.name) + "1.xlsx", second = std::string(t.name) + "2.xlsx";
        auto writer = Excel(first.c_str());
        (writer.get()->*t.write)(writer->path);
        // Must stand between writing and reading; otherwise a reader that did nothing would still
        // lead to two equal workbooks.
        t.forget();
        // The answer is queued before the reader runs, because the question comes up inside the
        // read call. IDYES lets the replacement go ahead.
        if (t.question) user.ExpectMessageBox(base::format(t.question, SetName()), IDYES);
        auto reader = Excel(first.c_str());
        (reader.get()->*t.read)();
        EXPECT_TRUE(user.Done());
        auto again = Excel(second.c_str());
        (again.get()->*t.write)(again->path);
        workbook::Workbook a = Read(first.c_str()), b = Read(second.c_str());
        // This shows that reading loses nothing the writer puts out. It cannot show that the cells
        // are the right ones, which is left to the layout tests.
        EXPECT_EQ(Differences(a.Sheets().at(0), b.Sheets().at(0)), "");
        // Two empty sheets would also compare equal, so the table must have more than six rows.
        EXPECT_GT(a.Sheets().at(0).Rows().size(), 6u);
    }
}

TEST_F(ExcelTest, StructureTableLayout) {
    CarModel car = BuildCars(ana);
    car.cost->lowercut = 9000;
    auto x = Excel("s.xlsx");
    x->WriteStructure(x->path);
    workbook::Workbook b = Read("s.xlsx");
    EXPECT_EQ(Text(b, 1, 1), u"Corvane Structure");
    EXPECT_EQ(Text(b, 5, 11), u"Labels");
    // The overall goal is its own parent; Money's measure and category follow it.
    EXPECT_EQ(Text(b, 6, 1), u"Goal");
    // The goal's parent column E repeats its own name from column B.
    EXPECT_EQ(Text(b, 6, 5), Text(b, 6, 2));
    EXPECT_EQ(Text(b, 7, 2), u"Money");
    EXPECT_EQ(Text(b, 8, 2), u"Cost (US$)");
    // The preferred level is computed from the utility function, so it is compared with a small
    // tolerance and not exactly.
    EXPECT_NEAR(Number(b, 8, 7), 10000, 1e-6); // most preferred: less is better
    // A cut that is not set is written as the word none, next to the lower cut of 9000 given
    // above.
    EXPECT_EQ(Text(b, 8, 9), u"none");
    EXPECT_EQ(Number(b, 8, 10), 9000);
    EXPECT_EQ(Text(b, 9, 1), u"Category");
    EXPECT_EQ(Text(b, 9, 5), u"Cost (US$)");
    EXPECT_EQ(Text(b, 11, 2), u"Comfort");
    // Column K holds the number of labels, and the labels themselves follow from column L on.
    EXPECT_EQ(Number(b, 11, 11), 3);
    EXPECT_EQ(Text(b, 11, 12), u"Medium");
}

// Goals nested three deep, siblings side by side and measures after nested goals: every goal
// and measure read back stands under the goal its row names, in the order of the rows.
TEST_F(ExcelTest, NestedGoalsComeBackUnderTheParentsTheyName) {
    ana.initqz(false);
    ana.g(0)->setname(u"House");
    // The new goal takes the next free index and starts under the overall goal; movemem then hangs
    // it under its real parent. Goals meant for the top are not moved, so they keep the order in
    // which they were made.
    auto addgoal = [&](const char16_t* name, goal* parent) {
        goal* g = makegoal(ana.numgoals(), &ana, ana.g(0));
        ana.addgoal(g);
        g->setname(name);
        if (parent != ana.g(0)) parent->movemem(g);
        return g;
    };
    auto addmeasure = [&](const char16_t* name, goal* parent) {
        measure* m = AddMeasure(ana, name, 0, 100);
        if (parent != ana.g(0)) parent->movemem(m);
    };
    // A goal without measures yet, then the table's first measure, under the overall goal.
    addgoal(u"Later", ana.g(0));
    addmeasure(u"Garden", ana.g(0));
    goal* costs = addgoal(u"Costs", ana.g(0));
    goal* running = addgoal(u"Running", costs);
    goal* place = addgoal(u"Place", ana.g(0));
    goal* commute = addgoal(u"Commute", place);
    goal* schools = addgoal(u"Schools", place);
    goal* primary = addgoal(u"Primary", schools);
    // The measures come after the nested goals on purpose. Costs already holds Running when Price
    // arrives, and Schools already holds Primary when Distance does, which gives the member orders
    // expected below.
    addmeasure(u"Price", costs);
    addmeasure(u"Energy", running);
    addmeasure(u"Heating", running);
    addmeasure(u"Minutes", commute);
    addmeasure(u"Rating", primary);
    addmeasure(u"Distance", schools);
    auto x = Excel("nested.xlsx");
    x->WriteStructure(x->path);
    // Restarts the analysis so that the tree can only come from the file. The goal pointers taken
    // above are not used after this.
    ana.initqz(true);
    Excel("nested.xlsx")->ReadStructure();

    // Each goal with its members in order.
    const std::vector<std::pair<std::u16string, std::vector<std::u16string>>> expected = {
        {u"House", {u"Later", u"Garden", u"Costs", u"Place"}},
        {u"Later", {}},
        {u"Costs", {u"Running", u"Price"}},
        {u"Running", {u"Energy", u"Heating"}},
        {u"Place", {u"Commute", u"Schools"}},
        {u"Commute", {u"Minutes"}},
        {u"Schools", {u"Primary", u"Distance"}},
        {u"Primary", {u"Rating"}},
    };
    ASSERT_EQ(ana.numgoals(), static_cast<int>(expected.size()));
    EXPECT_EQ(ana.nummeas(), 7);
    for (const auto& [name, members] : expected) {
        SCOPED_TRACE(base::toUtf8(name));
        // Goals are looked up by name, so the test does not depend on the indexes the reader gives
        // them.
        int at = ana.goals.getstrindex(name.c_str());
        ASSERT_GE(at, 0);
        goal* g = ana.g(at);
        std::vector<std::u16string> found;
        for (int i = 0; i < g->members.GetItemsInContainer(); ++i) {
            member* m = g->members.mem(i);
            found.emplace_back(m->getname());
            // The link is checked in both directions: the goal lists the member, and the member
            // points back to that goal.
            EXPECT_EQ(m->parent, g) << base::toUtf8(found.back());
        }
        EXPECT_EQ(found, members);
    }
}

TEST_F(ExcelTest, TheCalculatingWorkbookIsLaidOutAndNamed) {
    CarModel car = BuildCars(ana);
    // A third goal with its own multiattribute function joins the overall goal and Money, so that
    // several blocks of goal rows are laid out.
    goal* feel = makegoal(ana.numgoals(), &ana, ana.g(0));
    ana.addgoal(feel);
    feel->setname(u"Feel");
    feel->movemem(car.comfort);
    ana.curtrades()->addmuffor(feel);
    // Neither the hyphen nor the space stays in a defined name, so both measures turn into A_B,
    // and the second must be told apart by a suffix.
    measure* dash = AddMeasure(ana, u"A-B", 0, 1);
    measure* blank = AddMeasure(ana, u"A B", 0, 1);
    (void)dash, (void)blank;
    // The goal and measures were added after the model was built, so the weights are marked stale
    // and calculated again before the export reads them.
    ana.wtsstale = true;
    ana.curtrades()->calcws();
    // The row numbers below rest on this count. Each function takes two rows from row 7 on, so
    // three of them fill rows 7, 9 and 11 and the first measure's utility lands in row 13.
    ASSERT_EQ(ana.curtrades()->mufs.GetItemsInContainer(), 3);
    auto x = Excel("w.xlsx");
    ASSERT_TRUE(x->ExportUtilityFunction());
    workbook::Workbook b = Read("w.xlsx");
    EXPECT_EQ(Text(b, 1, 1), u"Utility for " + SetName());
    for (int row : {7, 9, 11})
        EXPECT_EQ(Text(b, row, 1).substr(0, 12), u"Utility for ") << row;
    EXPECT_EQ(DefinedCell(b, u"U_Overall"), u"");
    EXPECT_EQ(Text(b, 13, 1), u"Utility for Cost (US$)");
    // The space, both brackets and the dollar sign each become an underscore, so "Cost (US$)"
    // gives Cost__US__.
    EXPECT_EQ(DefinedCell(b, u"LEV_Cost__US__"), u"B5");
    EXPECT_EQ(DefinedCell(b, u"U_Cost__US__"), u"B13");
    EXPECT_EQ(DefinedCell(b, u"LEV_A_B"), u"E5");
    EXPECT_EQ(DefinedCell(b, u"LEV_A_B_2"), u"F5");
    const auto& s = b.Sheets()[0];
    // A cell that holds no formula yields "(none)", which makes a failed comparison easy to read.
    auto formula = [&](int row, int column) {
        const auto* f = std::get_if<workbook::Formula>(s.Cell(row, column));
        return f ? f->expression() : u"(none)";
    };
    // Two pieces, less preferred as the cost rises: the selector tests the higher piece first.
    EXPECT_EQ(formula(13, 2), u"If(LEV_Cost__US__>20000,C15,C16)");
    EXPECT_EQ(Text(b, 15, 2), u"SUF ranges for Cost (US$)");
    // Coefficients in their shortest exact form; a negative slope brings its own sign.
    EXPECT_EQ(formula(15, 3), u"1.2000000000000002-4e-05*LEV_Cost__US__");
    EXPECT_EQ(formula(16, 3), u"1.6-5.9999999999999995e-05*LEV_Cost__US__");
    // The overall goal: no scaling constant of its own.
    bool overallRow = false;
    // The order of the goal rows is not assumed: the overall goal is recognised by its empty
    // column C.
    for (int row : {7, 9, 11}) {
        if (Text(b, row, 3).empty()) {
            overallRow = true;
            // The prefix "Utility for " is 12 characters long, so the rest of the text is the
            // goal's name.
            EXPECT_EQ(DefinedCell(b, u"U_" + Text(b, row, 1).substr(12)), base::format(u"B%d", row));
        } else {
            EXPECT_EQ(Text(b, row, 3), u"Scaling constant");
        }
    }
    // Without this the loop would also pass if no row were the overall goal's.
    EXPECT_TRUE(overallRow);
    EXPECT_EQ(DefinedCell(b, u"K_" + std::u16string(ana.g(0)->name())), u"");
    EXPECT_EQ(DefinedCell(b, u"K_Money"), u"D9");
}

// A direct SUF over 50 alternatives: 48 pairs on the measure's row, 2 on the next.
TEST_F(ExcelTest, ADirectFunctionOverFiftyAlternativesWrapsItsPairs) {
    ana.initqz(false);
    measure* m = AddMeasure(ana, u"Score", 0, 1);
    for (int i = 0; i < 50; ++i)
        AddAlternative(ana, base::format(u"Alt %d", i).c_str());
    // The utilities run evenly from 0 for the first alternative to 49/49 = 1 for the last, so a
    // shifted pair changes the number.
    auto* d = makedirectsuf(m);
    for (int i = 0; i < 50; ++i)
        d->utils.set(i / 49.0, i);
    ana.curtrades()->sufs.set(d, m->index);
    auto x = Excel("d.xlsx");
    x->WriteUtilityFunctions(x->path);
    workbook::Workbook b = Read("d.xlsx");
    EXPECT_EQ(Text(b, 15, 2), u"Direct");
    EXPECT_EQ(Text(b, 15, 3), u"Yes");
    EXPECT_EQ(Number(b, 15, 4), 50);
    // Pairs start in column 5, so alternative k of the first row has its name in column 5 + 2k: 5
    // + 2 * 47 = 99, with its utility in column 100. Column 101 must then be empty. On the next
    // row Alt 49 is the second pair, which puts its utility in column 8.
    EXPECT_EQ(Text(b, 15, 99), u"Alt 47");
    EXPECT_EQ(Text(b, 15, 101), u"");
    EXPECT_EQ(Text(b, 16, 5), u"Alt 48");
    EXPECT_EQ(Number(b, 16, 8), 1);
    // Read back into the same set, the utilities stand where they stood.
    d->utils.set(0.0, 49);
    user.ExpectMessageBox(base::format(u"%s preference already exists. Replace existing utility "
                                       u"functions?", SetName()), IDYES);
    auto reader = Excel("d.xlsx");
    reader->ReadUtilityFunctions();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(reader->utilityFunctionsUpdated, 1);
    // The function is fetched from the set again and not through d, since reading may have put
    // another object in its place.
    auto* back = static_cast<directsuf*>(ana.curtrades()->sufs.s(m->index));
    EXPECT_DOUBLE_EQ(back->utils.d(49), 1.0);
    EXPECT_DOUBLE_EQ(back->utils.d(10), 10 / 49.0);
}

// Fixture workbooks made cell by cell raise each reader's messages; nothing else changes.
TEST_F(ExcelTest, ReadersRefuseBadTablesWithTheirMessages) {
    BuildCars(ana);
    struct Case {
        const char* what;
        std::vector<std::tuple<int, int, CellValue>> cells;
        void (QZExport::*read)();
        std::u16string message;
    };
    using T = std::tuple<int, int, CellValue>;
    const std::u16string goalName = ana.g(0)->name();
    // Rows before the faulty one are kept valid so that the expected message is the first to
    // arise. Structure rows start at 6 and probability rows at 13. A first goal row may leave its
    // parent empty, while H in row 7 is refused for naming itself.
    const Case cases[] = {
        {"wrong marker", {T{1, 1, u"Corvane Weights"}}, &QZExport::ReadStructure,
         u"Not a structure data table"},
        {"bad type", {T{1, 1, u"Corvane Structure"}, T{6, 1, u"Goal"}, T{6, 2, u"G"}, T{7, 1, u"Thing"}},
         &QZExport::ReadStructure, u"Problem reading table line 7 (table line 7)"},
        {"parent after child",
         {T{1, 1, u"Corvane Structure"}, T{6, 1, u"Goal"}, T{6, 2, u"G"}, T{7, 1, u"Measure"},
          T{7, 2, u"M"}, T{7, 5, u"Later"}},
         &QZExport::ReadStructure, u"Parent must come before child in data table (table line 7)"},
        {"own parent",
         {T{1, 1, u"Corvane Structure"}, T{6, 1, u"Goal"}, T{6, 2, u"G"}, T{7, 1, u"Goal"},
          T{7, 2, u"H"}, T{7, 5, u"H"}},
         &QZExport::ReadStructure, u"H cannot be its own parent (table line 7)"},
        {"category first", {T{1, 1, u"Corvane Structure"}, T{6, 1, u"Category"}},
         &QZExport::ReadStructure, u"no measures defined when reading category (table line 6)"},
        {"weights without set", {T{1, 1, u"Corvane Weights"}}, &QZExport::ReadWeights,
         u"Preference set name not found"},
        {"too many points",
         {T{1, 1, u"Corvane Probabilities"}, T{13, 1, u"Coupe"}, T{13, 2, u"Cost (US$)"},
          T{13, 4, u"Discrete"}, T{13, 5, 11.0}},
         &QZExport::ReadProbabilities, u"A Discrete distribution holds 1 to 10 points, not 11 (table line 13)"},
        {"negative deviation",
         {T{1, 1, u"Corvane Probabilities"}, T{13, 1, u"Coupe"}, T{13, 2, u"Cost (US$)"},
          T{13, 4, u"Normal"}, T{13, 5, 1.0}, T{13, 6, -2.0}},
         &QZExport::ReadProbabilities,
         u"The standard deviation of a normal distribution may not be negative (table line 13)"},
        {"unknown kind",
         {T{1, 1, u"Corvane Probabilities"}, T{13, 1, u"Coupe"}, T{13, 2, u"Cost (US$)"},
          T{13, 4, u"Cauchy"}},
         &QZExport::ReadProbabilities, u"Probability type Cauchy not found"},
        {"not utility functions", {T{1, 1, u"Corvane"}}, &QZExport::ReadUtilityFunctions,
         u"Not a utility functions data table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        workbook::Workbook book;
        workbook::Worksheet& sheet = book.AddSheet(u"Sheet1");
        for (const auto& [row, column, value] : c.cells)
            sheet.Set(row, column, value);
        ASSERT_TRUE(workbook::WriteXlsx(book, scratch / "bad.xlsx"));
        // Taken before the reading to show that a refused table leaves the analysis alone. Several
        // cases hold a good goal row G before the bad one, so a reader that applied rows as it
        // went would change the goal's name.
        const int measures = ana.nummeas(), goals = ana.numgoals();
        user.ExpectMessageBox(c.message, IDOK);
        auto reader = Excel("bad.xlsx");
        (reader.get()->*c.read)();
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(ana.nummeas(), measures);
        EXPECT_EQ(ana.numgoals(), goals);
        EXPECT_EQ(std::u16string(ana.g(0)->name()), goalName);
    }
}

// Only the first two rows naming what the analysis lacks show a message; all are counted.
TEST_F(ExcelTest, SkippedProbabilitiesAreCountedButShownTwice) {
    BuildCars(ana);
    workbook::Workbook book;
    workbook::Worksheet& sheet = book.AddSheet(u"P");
    sheet.SetText(1, 1, u"Corvane Probabilities");
    // Four rows, 13 to 16, name a known measure but unknown alternatives. The first two bring up a
    // message, yet the count of screened records must reach 4.
    for (int r = 13; r < 17; ++r) {
        sheet.SetText(r, 1, base::format(u"Nobody %d", r));
        sheet.SetText(r, 2, u"Cost (US$)");
        sheet.SetText(r, 4, u"Normal");
    }
    ASSERT_TRUE(workbook::WriteXlsx(book, scratch / "p.xlsx"));
    user.ExpectMessageBox(u"Alternative Nobody 13 not found when importing probabilities", IDOK)
        .ExpectMessageBox(u"Alternative Nobody 14 not found when importing probabilities", IDOK);
    auto reader = Excel("p.xlsx");
    reader->ReadProbabilities();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(reader->recordsScreenedOut, 4);
    EXPECT_EQ(reader->probabilitiesAdded, 0);
}

// Files that are no workbooks, or that stop being one on the way, are refused when loaded.
TEST_F(ExcelTest, AFileThatIsNoWorkbookIsRefusedWhenLoaded) {
    BuildCars(ana);
    // The file opens with the signature of a zip archive, but no archive follows it.
    WriteBytes(scratch / "junk.xlsx", "PK\x03\x04 not really");
    workbook::Workbook ignored;
    // The reason is taken from the workbook library itself, so the expected message follows its
    // wording.
    std::u16string reason = workbook::ReadXlsx(scratch / "junk.xlsx", ignored).message();
    auto reader = Excel("junk.xlsx");
    user.ExpectMessageBox(u"error loading file " + reader->path + u"\n" + reason, IDOK);
    EXPECT_FALSE(reader->ReadHeader());
    EXPECT_TRUE(user.Done());
    // A table of utilities has no count in B1: no matrix of levels.
    ASSERT_TRUE(Excel("u.xlsx")->ExportUtilities());
    // This file loads as a workbook, so the refusal comes from the header check and not from the
    // loader.
    user.ExpectMessageBox(u"Number of alternatives not found", IDOK);
    EXPECT_FALSE(Excel("u.xlsx")->ReadHeader());
    EXPECT_TRUE(user.Done());
}

TEST_F(ExcelTest, GroupAndPortfolioTablesNeedWhatTheyShow) {
    BuildCars(ana);
    auto x = Excel("g.xlsx");
    user.ExpectMessageBox(u"The current preference set is not a group preference set: there are "
                          u"no group assessments to export.", IDOK)
        .ExpectMessageBox(u"No portfolio has been found for the current scenario: find one "
                          u"before exporting it.", IDOK);
    x->WriteGroupInfo(x->path);
    x->WritePortfolioInfo(x->path);
    EXPECT_TRUE(user.Done());
    // Both writers must refuse before they create anything, so no empty workbook is left behind.
    EXPECT_FALSE(std::filesystem::exists(scratch / "g.xlsx"));
}

} // namespace
