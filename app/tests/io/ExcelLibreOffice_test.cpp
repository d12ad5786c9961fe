// Workbooks as the spreadsheet program users open them in sees them: headless LibreOffice
// converts them to text, and the values and computed utilities must be ours. Skipped only
// when LibreOffice is not installed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/io/QZExcel.h"
#include "app/tests/io/ExcelTestModel.h"
#include "app/tests/io/LibreOfficeSupport.h"
#include "base/format.h"
#include "model/core/qzutil.h"
#include "platform/workbook/XlsxReader.h"
#include "platform/workbook/XlsxWriter.h"

namespace {

using namespace iotest;
class ExcelLibreOffice : public IoTest {
protected:
    void SetUp() override {
        if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    fs::path dir = scratch / "";
};

// The utilities LibreOffice computes from the calculating workbook are the program's, for
// each alternative's levels typed into the input row.
TEST_F(ExcelLibreOffice, TheCalculatingWorkbookComputesTheProgramsUtilities) {
    CarModel car = BuildCars(ana);
    QZExcel excel(&ana);
    excel.path = scratch.file("calc.xlsx");
    ASSERT_TRUE(excel.ExportUtilityFunction());
    std::vector<fs::path> files;
    for (int i = 0; i < ana.numalts(); ++i) {
        workbook::Workbook book;
        ASSERT_TRUE(workbook::ReadXlsx(scratch / "calc.xlsx", book));
        auto& sheet = const_cast<workbook::Worksheet&>(book.Sheets()[0]);
        for (int k = 0; k < ana.nummeas(); ++k) {
            measure* m = ana.m(k);
            if (m->labelled)
                sheet.SetText(5, k + 2, LabelOf(ana.a(i), m));
            else
                sheet.SetNumber(5, k + 2, ana.a(i)->getlev(m));
        }
        files.push_back(scratch / ("alt" + std::to_string(i) + ".xlsx"));
        ASSERT_TRUE(workbook::WriteXlsx(book, files.back()));
    }
    ASSERT_EQ(Convert(dir, files, kCsvExport), "");
    for (int i = 0; i < ana.numalts(); ++i) {
        SCOPED_TRACE(i);
        Csv csv = ReadCsv(scratch / ("alt" + std::to_string(i) + ".csv"));
        ASSERT_FALSE(csv.empty());
        alter* x = ana.a(i);
        std::string overall = "Utility for " + base::toUtf8(ana.g(0)->name());
        EXPECT_NEAR(Beside(csv, overall), du(ana.g(0)->u(x, nullptr, nullptr), &ana, false), 1e-9);
        EXPECT_NEAR(Beside(csv, "Utility for Money"), du(car.money->u(x, nullptr, nullptr), &ana, false), 1e-9);
        for (measure* m : {car.cost, car.safety, car.comfort})
            EXPECT_NEAR(Beside(csv, "Utility for " + base::toUtf8(m->name())),
                        du(m->u(x, nullptr, nullptr), &ana, false), 1e-9)
                << base::toUtf8(m->name());
    }
}

// The values of a matrix of levels and a workbook LibreOffice makes from text come back
// with their types: a number stored as text makes a label column.
TEST_F(ExcelLibreOffice, WorkbooksTravelBothWays) {
    BuildCars(ana);
    ana.a(0)->setlev(ana.m(1), 0.1 + 1e-13);
    QZExcel excel(&ana);
    excel.path = scratch.file("levels.xlsx");
    ASSERT_TRUE(excel.ExportLevels());
    std::ofstream(scratch / "made.csv") << "Number of Alternatives = ,2\n"
                                           "Number of Measures and Categories = ,2\n"
                                           "Title:,From text\nNote:,\n"
                                           ",Code,Price\nOne,\"0012\",1.5\nTwo,\"0034\",2.25\n";
    ASSERT_EQ(Convert(dir, {scratch / "levels.xlsx"}, kCsvExport), "");
    Csv csv = ReadCsv(scratch / "levels.csv");
    EXPECT_EQ(At(csv, 6, 1), "Sedan \xc3\xbc");
    EXPECT_EQ(std::strtod(At(csv, 6, 2).c_str(), nullptr), 12500);
    EXPECT_NEAR(std::strtod(At(csv, 6, 4).c_str(), nullptr), 0.1 + 1e-13, 1e-15);
    EXPECT_EQ(At(csv, 7, 5), "Low");

    fs::create_directories(scratch / "fromtext");
    ASSERT_EQ(Convert(scratch / "fromtext", {scratch / "made.csv"}, "xlsx",
                      " --infilter='Text - txt - csv (StarCalc):44,34,76,1,,0,true,true'"),
              "");
    ana.initqz(true);
    QZExcel reader(&ana);
    reader.path = base::fromUtf8((scratch / "fromtext" / "made.xlsx").string());
    reader.importMode = 0;
    ASSERT_TRUE(reader.ImportNewAnalysis());
    ASSERT_EQ(ana.nummeas(), 2);
    EXPECT_TRUE(ana.m(0)->labelled);
    EXPECT_EQ(LabelOf(ana.a(0), ana.m(0)), u"0012");
    EXPECT_FALSE(ana.m(1)->labelled);
    EXPECT_EQ(ana.a(1)->getlev(ana.m(1)), 2.25);
    EXPECT_EQ(ana.title, u"From text");
}

} // namespace
