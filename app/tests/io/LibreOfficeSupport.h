// Headless LibreOffice for the workbook tests: a fresh profile that recalculates what it
// loads, a bounded conversion run, and the text files it writes read back.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace iotest {

namespace fs = std::filesystem;

using Csv = std::vector<std::vector<std::string>>;

// A fresh profile that recalculates every workbook it loads and reads numbers as en-US does.
inline void MakeProfile(const fs::path& profile) {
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

inline bool HaveLibreOffice() {
    return std::system("command -v soffice > /dev/null 2>&1") == 0;
}

// Converts the files with one bounded run of LibreOffice: each to `to` beside it.
inline std::string Convert(const fs::path& dir, const std::vector<fs::path>& files, const std::string& to,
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

inline const char kCsvExport[] = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false";

inline Csv ReadCsv(const fs::path& file) {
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

inline std::string At(const Csv& csv, int row, int column) {
    if (row < 1 || row > int(csv.size()) || column < 1 || column > int(csv[row - 1].size())) return "";
    return csv[row - 1][column - 1];
}

// The number of the cell beside the row whose column A holds the text; NaN when none.
inline double Beside(const Csv& csv, const std::string& text) {
    for (const auto& row : csv)
        if (!row.empty() && row[0] == text && row.size() > 1)
            return row[1].empty() ? std::nan("") : std::strtod(row[1].c_str(), nullptr);
    return std::nan("");
}

} // namespace iotest
