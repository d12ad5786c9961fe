// Workbooks as the spreadsheet program users open them in sees them: headless LibreOffice
// converts them to text, and the values and computed utilities must be ours. Skipped only
// when LibreOffice is not installed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/io/QZExcel.h"
#include "app/tests/io/ExcelTestModel.h"
#include "base/format.h"
#include "model/core/qzutil.h"
#include "platform/workbook/XlsxReader.h"
#include "platform/workbook/XlsxWriter.h"

namespace {

using namespace iotest;
namespace fs = std::filesystem;

using Csv = std::vector<std::vector<std::string>>;

// A fresh profile that recalculates every workbook it loads and reads numbers as en-US does.
void MakeProfile(const fs::path& profile) {
    fs::create_directories(profile / "user");
    std::ofstream(profile / "user" / "registrymodifications.xcu")
        << R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<oor:items xmlns:oor="http://openoffice.org/2001/registry" )"
           R"(xmlns:xs="http://www.w3.org/2001/XMLSchema" )"
           R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
           R"(<item oor:path="/org.openoffice.Office.Calc/Formula/Load">)"
           R"(<prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>)"
           R"(<item oor:path="/org.openoffice.Setup/L10N">)"
           R"(<prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>en-US</value></prop></item>)"
           R"(<item oor:path="/org.openoffice.Setup/L10N">)"
           R"(<prop oor:name="ooLocale" oor:op="fuse"><value>en-US</value></prop></item>)"
           R"(</oor:items>)";
}

bool HaveLibreOffice() {
    return std::system("command -v soffice > /dev/null 2>&1") == 0;
}

// Converts the files with one bounded run of LibreOffice: each to `to` beside it.
std::string Convert(const fs::path& dir, const std::vector<fs::path>& files, const std::string& to,
                    const std::string& infilter = "") {
    MakeProfile(dir / "profile");
    std::string command = "timeout 240 soffice -env:UserInstallation=file://" +
                          (dir / "profile").string() + " --headless" + infilter +
                          " --convert-to '" + to + "' --outdir '" + dir.string() + "'";
    for (const fs::path& f : files)
        command += " '" + f.string() + "'";
    command += " > '" + (dir / "soffice.log").string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::stringstream log;
    log << std::ifstream(dir / "soffice.log").rdbuf();
    return status == 0 ? std::string() : "soffice failed or took too long:\n" + log.str();
}

const char kCsvExport[] = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false";

Csv ReadCsv(const fs::path& file) {
    Csv rows;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            if (c == '"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    fields.back() += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
            } else if (c == ',' && !quoted) {
                fields.emplace_back();
            } else if (c != '\r') {
                fields.back() += c;
            }
        }
        rows.push_back(fields);
    }
    return rows;
}

std::string At(const Csv& csv, int row, int column) {
    if (row < 1 || row > int(csv.size()) || column < 1 || column > int(csv[row - 1].size())) return "";
    return csv[row - 1][column - 1];
}

// The number of the cell beside the row whose column A holds the text; NaN when none.
double Beside(const Csv& csv, const std::string& text) {
    for (const auto& row : csv)
        if (!row.empty() && row[0] == text && row.size() > 1)
            return row[1].empty() ? std::nan("") : std::strtod(row[1].c_str(), nullptr);
    return std::nan("");
}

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
