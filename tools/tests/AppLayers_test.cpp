// One direction through app/: each folder includes only its own files and those of the folders
// below it, so a change to a shared helper cannot reach up into the windows that use it, and
// the folders themselves say which way knowledge flows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder may include a feature beside it only through one header, where it really opens
// that feature's window or dialog.
struct SidewaysInclude {
    std::string from;    // the including folder
    std::string header;  // the one header it may include, "app/<folder>/<file>"
};

struct FolderOrder {
    std::vector<std::vector<std::string>> rungs; // bottom first; "" is app/ itself (main.cpp)
    std::vector<SidewaysInclude> sideways;
};

// The order of app/'s folders, from the bottom up: the resource tables; the shell (application,
// frames, document, dialog registry); the view bases and the helpers several features share;
// the features side by side; the program, which joins the features and views to the shell; and
// main.cpp. app/tests and app/fuzz stand above all of it and are not checked.
const FolderOrder kAppOrder = {
    {{"resources"},
     {"shell"},
     {"views"},
     {"editing", "assess", "results", "portfolio", "group", "io"},
     {"program"},
     {""}},
    {},
};

std::optional<size_t> RungOf(const FolderOrder& order, const std::string& folder) {
    for (size_t i = 0; i < order.rungs.size(); ++i)
        if (std::ranges::find(order.rungs[i], folder) != order.rungs[i].end()) return i;
    return std::nullopt;
}

// The first folder under app/ of a path relative to app/, or "" for a file of app/ itself.
std::string FolderOf(const std::string& pathInApp) {
    size_t slash = pathInApp.find('/');
    return slash == std::string::npos ? std::string() : pathInApp.substr(0, slash);
}

// Why the file (relative to app/) may not include the quoted path; nothing when it may.
std::optional<std::string> Violation(const FolderOrder& order, const std::string& file,
                                     const std::string& include) {
    if (include.find('/') == std::string::npos || include.find("..") != std::string::npos)
        return "includes by a path not from the top of the tree";
    if (!include.starts_with("app/")) return std::nullopt;
    std::string from = FolderOf(file);
    std::string to = FolderOf(include.substr(4));
    std::optional<size_t> fromRung = RungOf(order, from);
    std::optional<size_t> toRung = RungOf(order, to);
    if (!fromRung) return "app/" + from + " has no place in the folder order";
    if (!toRung) return "app/" + to + " has no place in the folder order";
    if (from == to || *toRung < *fromRung) return std::nullopt;
    if (*toRung > *fromRung) return "app/" + from + " stands below app/" + to;
    for (const SidewaysInclude& s : order.sideways)
        if (s.from == from && s.header == include) return std::nullopt;
    return "app/" + from + " includes app/" + to + " beside it, which is not on the allowed list";
}

struct Case {
    const char* file;
    const char* include;
    bool allowed;
};

TEST(AppLayers, IncludesDownwardOrWithinAFolderOnly) {
    const FolderOrder order = {
        {{"resources"}, {"shell"}, {"views"}, {"assess", "results"}, {"program"}, {""}},
        {{"results", "app/assess/PairDlg.h"}},
    };
    const Case cases[] = {
        {"shell/CQzn60App.cpp", "app/shell/CMainFrame.h", true},
        {"shell/CQzn60App.cpp", "app/resources/ResourceIds.h", true},
        {"views/CMavQZNView.h", "app/shell/QZDlg.h", true},
        {"assess/AHPSpread.cpp", "app/views/RankingShared.h", true},
        {"program/WindowKinds.cpp", "app/assess/AHPSpread.h", true},
        {"main.cpp", "app/program/ProgramParts.h", true},
        {"shell/CQzn60App.cpp", "model/core/analysis.h", true},
        {"results/GraphPair.cpp", "app/assess/PairDlg.h", true},
        {"shell/CQzn60App.cpp", "app/views/PlatformDevice.h", false},
        {"shell/CQznDocTemplate.cpp", "app/program/WindowKinds.h", false},
        {"resources/AppResources.cpp", "app/shell/QZDlg.h", false},
        {"views/QZSpread.cpp", "app/results/RankingShared.h", false},
        {"assess/WeightGr.cpp", "app/results/RankingShared.h", false},
        {"results/GraphPair.cpp", "app/assess/PairDlg.cpp", false},
        {"assess/BBAssess.cpp", "app/results/PairDlg.h", false},
        {"program/WindowKinds.cpp", "app/main.h", false},
        {"newarea/Thing.cpp", "app/shell/QZDlg.h", false},
        {"shell/CQzn60App.cpp", "app/newarea/Thing.h", false},
        {"shell/CQzn60App.cpp", "CMainFrame.h", false},
        {"shell/CQzn60App.cpp", "app/shell/../views/QZSpread.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Violation(order, c.file, c.include), c.allowed)
            << c.file << " includes " << c.include;
}

// Every quoted include of app/ outside its tests and fuzz targets, with its file and line.
struct Include {
    std::string file; // relative to app/
    int line;
    std::string path;
};

// The quoted path of an #include line; nothing for any other line or an angled include.
std::optional<std::string> QuotedInclude(std::string_view line) {
    auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
    };
    skipBlanks();
    if (!line.starts_with('#')) return std::nullopt;
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("include")) return std::nullopt;
    line.remove_prefix(7);
    skipBlanks();
    if (!line.starts_with('"')) return std::nullopt;
    size_t end = line.find('"', 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(line.substr(1, end - 1));
}

std::vector<Include> IncludesOfApp(const fs::path& app) {
    std::vector<Include> out;
    for (auto it = fs::recursive_directory_iterator(app); it != fs::recursive_directory_iterator();
         ++it) {
        std::string rel = fs::relative(it->path(), app).generic_string();
        if (it->is_directory() && (rel == "tests" || rel == "fuzz")) {
            it.disable_recursion_pending();
            continue;
        }
        std::string ext = it->path().extension().string();
        if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(it->path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line)
            if (std::optional<std::string> path = QuotedInclude(text))
                out.push_back({rel, line, *path});
    }
    return out;
}

TEST(AppLayers, EveryIncludeOfTheProgramFollowsTheFolderOrder) {
    std::vector<Include> includes = IncludesOfApp(fs::path(QZN_SOURCE_DIR) / "app");
    // Guards against reading an empty or wrong folder and passing on nothing.
    ASSERT_GT(includes.size(), 1000u) << "app/ not found under " << QZN_SOURCE_DIR;
    for (const Include& inc : includes)
        if (std::optional<std::string> why = Violation(kAppOrder, inc.file, inc.path))
            ADD_FAILURE() << "app/" << inc.file << ":" << inc.line << ": #include \"" << inc.path
                          << "\": " << *why;
}

} // namespace
