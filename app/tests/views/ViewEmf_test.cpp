// Save as Graphic's enhanced metafile, judged by a reader we did not write: LibreOffice Draw
// converts the file a reference window saved into SVG, which must carry the window's texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/resources/ResourceIds.h"
#include "app/tests/views/ReferenceView.h"
#include "app/tests/views/ViewHarness.h"

namespace {

using namespace viewtest;
namespace fs = std::filesystem;

class ViewEmf : public ViewHarness {};

TEST_F(ViewEmf, TheSavedMetafileOpensInLibreOfficeWithTheLabelsTexts) {
    Start({{kReferenceTemplate, ViewOf<ReferenceView>()}});
    theAnalysis->a(0)->setname(u"Sedan");
    alter* x = makealter(1, theAnalysis);
    x->setname(u"Wagon");
    theAnalysis->addalt(x);
    Open<ReferenceView>(kReferenceTemplate);
    const fs::path dir = configDir / "emf";
    fs::create_directories(dir);
    // An old file of the name is replaced only by a complete new one.
    std::ofstream(dir / "ranking.emf") << "old";
    user.ChooseFile(base::fromUtf8((dir / "ranking").string()), 5);
    ASSERT_TRUE(Command(ID_SAVE_AS_GRAPHIC));
    ASSERT_GT(fs::file_size(dir / "ranking.emf"), 100u);

    const std::string command = "timeout 240 soffice -env:UserInstallation=file://" +
                                (dir / "profile").string() + " --headless --convert-to svg --outdir '" +
                                dir.string() + "' '" + (dir / "ranking.emf").string() + "' > '" +
                                (dir / "soffice.log").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream log;
    log << std::ifstream(dir / "soffice.log").rdbuf();
    ASSERT_EQ(status, 0) << "soffice failed or took too long:\n" << log.str();
    std::ifstream in(dir / "ranking.svg");
    ASSERT_TRUE(in) << "no SVG written:\n" << log.str();
    std::stringstream svg;
    svg << in.rdbuf();
    for (const char* text : {"Sedan", "Wagon", "Preference Set"})
        EXPECT_NE(svg.str().find(text), std::string::npos) << text << " is not in the SVG";
}

} // namespace
