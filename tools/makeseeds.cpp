// makeseeds: writes the seed corpus of each fuzz target, made with our own code, into the
// corpus folders of the source tree given (by default the current folder). Findings added to
// a corpus later are kept; seeds are written over.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/shell/PreferencesFile.h"
#include "app/shell/ViewColours.h"
#include "base/text.h"
#include "graphics/pxgdll.h"
#include "graphics/tests/EveryKind.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "tools/examples.h"

namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
    std::printf("%s\n", file.c_str());
}

bool saveAnalysis(analysis& a, const fs::path& file) {
    std::printf("%s\n", file.c_str());
    return a.saveqz(base::u16(file.string()).c_str());
}

// A fresh analysis, one with a goal added, and the example analyses.
bool analysisSeeds(const fs::path& folder) {
    analysis a;
    a.initqz(true);
    if (!saveAnalysis(a, folder / "seed-fresh.qzn")) return false;
    a.addgoal(makegoal(a.numgoals(), &a, a.g(0)));
    if (!saveAnalysis(a, folder / "seed-two-goals.qzn")) return false;
    for (const examples::example& e : examples::all()) {
        analysis fresh;
        examples::build(e, fresh);
        if (!saveAnalysis(fresh, folder / (std::string("seed-") + e.file))) return false;
    }
    return true;
}

// The empty picture, a picture of each kind alone, and all of them together.
void pictureSeeds(const fs::path& folder) {
    const pxgtest::Owner owner;
    const auto picture = pxgtest::everyKind(owner);
    pxg::pxgbuf empty;
    pxg::pxgiostr none(&empty);
    pxg::TPicture().write(none);
    writeBytes(folder / "seed-empty", empty.str());
    for (int i = 0; i < picture->Count(); ++i) {
        const pxg::TGraphic* g = picture->At(i);
        pxg::pxgbuf one;
        pxg::pxgiostr os(&one);
        os << int32_t{1} << g->isA();
        g->write(os);
        writeBytes(folder / ("seed-kind-" + std::to_string(g->isA())), one.str());
    }
    pxg::pxgbuf all;
    pxg::pxgiostr os(&all);
    picture->write(os);
    writeBytes(folder / "seed-every-kind", all.str());
}

// The defaults, and every setting changed with colours of several kinds.
bool preferencesSeeds(const fs::path& folder) {
    analysis a;
    a.initqz(true);
    ViewColourTable colours;
    const fs::path defaults = folder / "seed-defaults.qzp";
    std::printf("%s\n", defaults.c_str());
    if (!SavePreferencesFile(base::u16(defaults.string()), a, colours)) return false;
    a.words[static_cast<int>(vocab::measure)] = u"Crit\u00e8re <1> & \"2\"";
    a.namedisplay = 114;
    a.udecimals = 5;
    a.uscalelow = -1.25;
    a.uscalehigh = 0.1 + 0.2;
    a.simruns = 250;
    a.simseed = 31999;
    a.autobackup = true;
    a.backupmins = 17;
    a.keepbackup = true;
    for (int id : {103, 117, 152}) {
        colours.ForView(id)->modified = true;
        colours.ForView(id)->colors[1] = RGB(9, 8, id);
    }
    const fs::path changed = folder / "seed-changed.qzp";
    std::printf("%s\n", changed.c_str());
    return SavePreferencesFile(base::u16(changed.string()), a, colours);
}

} // namespace

int main(int argc, char** argv) {
    const fs::path top = argc > 1 ? argv[1] : ".";
    const fs::path readqz = top / "model/fuzz/corpus/readqz";
    const fs::path picture = top / "graphics/fuzz/corpus/picture";
    const fs::path preferences = top / "app/fuzz/corpus/preferences";
    for (const fs::path& folder : {readqz, picture, preferences})
        fs::create_directories(folder);
    if (!analysisSeeds(readqz) || !preferencesSeeds(preferences)) {
        std::fprintf(stderr, "makeseeds: a seed could not be saved\n");
        return 1;
    }
    pictureSeeds(picture);
    return 0;
}
