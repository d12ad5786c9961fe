// An enhanced metafile we write, opened by a reader we did not write: LibreOffice Draw converts
// it to SVG, where the labels' texts must be found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "platform/core/CDC.h"

namespace {

namespace fs = std::filesystem;

// A negative height asks for the height of the characters rather than of the whole cell. The
// escapement is in tenths of a degree, so 900 makes the text run straight up.
CFont Font(int height, std::u16string face, int escapement = 0) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfFaceName = std::move(face);
    lf.lfEscapement = escapement;
    CFont font;
    font.CreateFontIndirect(&lf);
    return font;
}

class EmfInLibreOffice : public platform::testing::Headless {
protected:
    EmfInLibreOffice() {
        dir = fs::path(::testing::TempDir()) / "emf_libreoffice";
        // Cleared before the test as well as after it: an SVG left by a run that was cut short
        // could otherwise pass for this run's output.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~EmfInLibreOffice() override { fs::remove_all(dir); }
    fs::path dir;
};

} // namespace

TEST_F(EmfInLibreOffice, TheLabelsTextsReachTheSvg) {
    fs::path emf = dir / "ranking.emf";
    {
        // The block closes the metafile and ends its device context before the other program opens
        // the file.
        CMetaFileDC dc;
        ASSERT_TRUE(dc.CreateEnhanced(nullptr, emf.u16string(), nullptr, u"Corvane"));
        dc.SelectObject(CBrush(RGB(70, 130, 180)));
        dc.Rectangle(20, 40, 220, 70);
        dc.Rectangle(20, 90, 150, 120);
        dc.SetBkMode(TRANSPARENT);
        dc.SelectObject(Font(-16, u"Arial"));
        dc.TextOut(230, 45, u"Sedan 0.72");
        dc.TextOut(160, 95, u"Wagon 0.51");
        dc.SelectObject(Font(-20, u"Times New Roman"));
        dc.TextOut(20, 5, u"Ranking for Overall");
        dc.SelectObject(Font(-14, u"Arial", 900));
        dc.TextOut(5, 120, u"Utility");
        ASSERT_TRUE(dc.CloseEnhanced());
    }
    // Its own profile, so other runs of LibreOffice at the same time do not stand in the way.
    std::string command = "timeout 240 soffice -env:UserInstallation=file://" +
                          (dir / "profile").string() + " --headless --convert-to svg --outdir '" +
                          dir.string() + "' '" + emf.string() + "' > '" +
                          (dir / "soffice.log").string() + "' 2>&1";
    // A conversion that hangs is ended after 240 seconds with a status other than zero, so the
    // test fails instead of blocking the run.
    int status = std::system(command.c_str());
    std::ifstream log(dir / "soffice.log");
    std::stringstream logText;
    // Read into memory now because the log lies in the folder that the destructor removes.
    logText << log.rdbuf();
    ASSERT_EQ(status, 0) << "soffice failed or took too long:\n" << logText.str();
    std::ifstream in(dir / "ranking.svg");
    ASSERT_TRUE(in) << "no SVG written:\n" << logText.str();
    std::stringstream svg;
    svg << in.rdbuf();
    // The search is over the raw SVG text, so each label has to come out in one unbroken piece,
    // the upright one included.
    for (const char* label : {"Sedan 0.72", "Wagon 0.51", "Ranking for Overall", "Utility"})
        EXPECT_NE(svg.str().find(label), std::string::npos) << label << " is not in the SVG";
}
