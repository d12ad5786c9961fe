// What a view gives out: picture files (size, extension, encoder, failures), text files, Word
// documents, printing layout, and the clipboard (the private block, Cut, Paste, damage).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/resources/ResourceIds.h"
#include "app/tests/views/ReferenceView.h"
#include "app/tests/views/ViewHarness.h"
#include "app/views/LabelBox.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/pxgiostr.h"
#include "platform/core/ImageFiles.h"
#include "platform/core/RecordingPrinter.h"

namespace {

using namespace viewtest;
namespace fs = std::filesystem;

// Writes BMP through the real encoder and records every format it was asked for.
class RecordingImages : public platform::ImageWriter {
public:
    bool Write(const platform::Image& image, const fs::path& file,
               std::u16string_view format) override {
        // The request is recorded before the failure switch is looked at, so a refused write is
        // listed too. Whatever format is asked for, the bytes written are BMP: tests may judge the
        // name and the recorded format, but not the content of a file named .png or .gif.
        asked.emplace_back(file, std::u16string(format));
        if (fail) return false;
        return platform::BmpImageWriter().Write(image, file, u"BMP");
    }
    std::vector<std::pair<fs::path, std::u16string>> asked;
    // When set, Write reports failure without touching the target file.
    bool fail = false;
};

// Binary mode keeps CR LF pairs and zero bytes as they are. A file that cannot be opened reads as
// an empty string, so callers check the size before looking inside.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies four bytes in the machine's own order, with no alignment needed. The caller must already
// know that at + 4 lies within the string.
std::int32_t Int32At(const std::string& bytes, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Fixture for what leaves a view. Each test gets an output folder under the configuration folder
// and an image writer that records requests; OpenCanvas gives it a small known drawing to save,
// print or copy.
class Output : public ViewHarness {
protected:
    Output() : folder(configDir / "out") { fs::create_directories(folder); }

    // A window whose drawing reaches (500, 300): a rectangle whose outline takes one unit
    // beyond (499, 299), and a label.
    CanvasView& OpenCanvas() {
        Start({{kCanvasTemplate, ViewOf<CanvasView>()}});
        CanvasView& canvas = Open<CanvasView>(kCanvasTemplate);
        // The view draws its content through this callback, so it is set before Rebuild. Tests
        // that want another drawing replace it and call Rebuild again.
        canvas.build = [](CanvasView& v) {
            v.picture->Add(pxg::makerect(0, 0, 499, 299, 0, nullptr));
            v.AddTextLabel(10, 10, 20, u"Chart");
        };
        canvas.Rebuild();
        Resize(400, 300);
        return canvas;
    }
    std::u16string Path(const char* name) { return base::fromUtf8((folder / name).string()); }

    fs::path folder;
    RecordingImages images;
    // Declared after images, because it holds the writer's address: members are destroyed in
    // reverse order, so the scope ends while the writer still exists.
    platform::ServiceScope imageScope{{.images = &images}};
};

// ---- pictures ----

TEST_F(Output, A500By300DrawingSavesAsA570By370Bitmap) {
    OpenCanvas();
    user.ChooseFile(Path("chart"), 1);
    ASSERT_TRUE(Command(ID_SAVE_AS_GRAPHIC));
    const std::string bmp = ReadAll(folder / "chart.bmp");
    ASSERT_GT(bmp.size(), 54u);
    // In a BMP file the width is stored at byte 18 and the height at byte 22, inside the 54 bytes
    // of headers checked for above. The picture is 70 larger than the drawing each way: 500 + 70
    // and 300 + 70.
    EXPECT_EQ(Int32At(bmp, 18), 570);
    EXPECT_EQ(Int32At(bmp, 22), 370);
}

// A typed extension of an offered format chooses the format, whatever the filter (the
// metafile filter is the one preselected); any other name gets the filter's extension.
TEST_F(Output, TheTypedExtensionChoosesTheFormatAndTheFilterCompletesOtherNames) {
    OpenCanvas();
    struct Case {
        const char* typed;
        int filter;
        const char* file;
        std::u16string format; // empty: an enhanced metafile
    };
    // Filters count from 1. "photo.JPEG" shows that case does not matter and that the typed name
    // is kept. In "a.b/pic" the dot belongs to the folder, so the filter's .bmp is added.
    // "chart.v2" ends in no offered extension, so .png is appended rather than put in place of
    // .v2.
    const Case cases[] = {
        {"chart", 4, "chart.png", u"PNG"},
        {"chart.jpg", 4, "chart.jpg", u"JPEG"},
        {"pic", 3, "pic.gif", u"GIF"},
        {"shot.png", 5, "shot.png", u"PNG"},
        {"photo.JPEG", 5, "photo.JPEG", u"JPEG"},
        {"drawing.emf", 1, "drawing.emf", u""},
        {"drawing", 5, "drawing.emf", u""},
        {"a.b/pic", 1, "a.b/pic.bmp", u"BMP"},
        {"chart.v2", 4, "chart.v2.png", u"PNG"},
    };
    fs::create_directories(folder / "a.b");
    for (const Case& c : cases) {
        // Cleared each round so that the single request expected below is this round's own.
        images.asked.clear();
        user.ChooseFile(Path(c.typed), c.filter);
        Command(ID_SAVE_AS_GRAPHIC);
        // Metafiles do not go through the image writer, so no request may be recorded and the file
        // itself is examined. The size check comes first because substr throws when its start lies
        // past the end.
        if (c.format.empty()) {
            EXPECT_TRUE(images.asked.empty()) << c.typed;
            const std::string emf = ReadAll(folder / c.file);
            ASSERT_GT(emf.size(), 44u) << c.typed;
            EXPECT_EQ(emf.substr(40, 4), " EMF") << c.typed; // the header's signature
            continue;
        }
        ASSERT_EQ(images.asked.size(), 1u) << c.typed;
        EXPECT_EQ(images.asked[0].first, folder / c.file);
        EXPECT_EQ(images.asked[0].second, c.format);
    }
}

TEST_F(Output, AFailedWriteSaysSoAndKeepsTheOldFile) {
    OpenCanvas();
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the save begins.
    std::ofstream(folder / "old.bmp") << "previous";
    images.fail = true;
    user.ChooseFile(Path("old.bmp"), 1);
    user.ExpectMessageBox(u"Save image failed:\n8007001d - The file could not be written.", IDOK);
    // The result is not asserted: Command tells only whether the menu item was enabled, not
    // whether the save worked. The message box and the unchanged file are the evidence.
    Command(ID_SAVE_AS_GRAPHIC);
    EXPECT_EQ(ReadAll(folder / "old.bmp"), "previous");
}

// ---- text ----

TEST_F(Output, SaveAsTextWritesUtf16LinesEndedByCrLf) {
    CanvasView& canvas = OpenCanvas();
    canvas.lines = {u"Ranking", u"1\tBus \u00e9"};
    user.ChooseFile(Path("report"), 2);
    ASSERT_TRUE(Command(ID_SAVE_AS_TEXT));
    const std::u16string expected = u"Ranking\r\n1\tBus \u00e9\r\n";
    const std::string bytes = ReadAll(folder / "report.txt");
    // Exactly two bytes per character, 18 characters in 36 bytes, so there is no byte order mark
    // in front. The last line is ended by CR LF as well.
    ASSERT_EQ(bytes.size(), expected.size() * 2);
    EXPECT_EQ(std::memcmp(bytes.data(), expected.data(), bytes.size()), 0);
}

TEST_F(Output, TheWordFilterWritesAWordDocumentWhateverTheExtension) {
    CanvasView& canvas = OpenCanvas();
    canvas.lines = {u"First {line}", u"Second"};
    // Filter 1 wins over the typed .txt, unlike in the picture dialog, where a known extension
    // overrides the filter.
    user.ChooseFile(Path("notes.txt"), 1);
    ASSERT_TRUE(Command(ID_SAVE_AS_TEXT));
    const std::string rtf = ReadAll(folder / "notes.txt");
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix. Braces delimit groups in RTF, so those in the text must be escaped or they would
    // break the document's structure.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("First \\{line\\}\\par"), std::string::npos);
    EXPECT_NE(rtf.find("Created by Corvane, {\\field{\\*\\fldinst DATE}"), std::string::npos);
    EXPECT_NE(rtf.find("\\tab\\tab {\\field{\\*\\fldinst PAGE}"), std::string::npos);
}

TEST_F(Output, ATextFileThatCannotBeWrittenKeepsTheOldOne) {
    CanvasView& canvas = OpenCanvas();
    canvas.lines = {u"x"};
    fs::create_directories(folder / "locked");
    // The folder "missing" does not exist, so the file cannot be opened. The save must report that
    // and not create the folder.
    user.ChooseFile(Path("missing/report.txt"), 2);
    user.ExpectMessageBox(u"Could not open file for writing", IDOK, u"Error");
    Command(ID_SAVE_AS_TEXT);
    EXPECT_FALSE(fs::exists(folder / "missing"));
    // A view that offers no text output has the menu item greyed.
    canvas.textOutput = false;
    EXPECT_FALSE(Enabled(ID_SAVE_AS_TEXT));
}

// ---- printing ----

TEST_F(Output, PagesAcrossAddOneAfterTheDivisionAndOverhangCounts) {
    CanvasView& canvas = OpenCanvas();
    // A page of 8.5 by 11 inches at 100 pixels per inch: 850 by 1100 units.
    auto paper = std::make_shared<platform::RecordingDevice>();
    platform::DeviceCaps caps;
    caps.horzRes = 850;
    caps.vertRes = 1100;
    caps.logPixelsX = caps.logPixelsY = 100;
    paper->SetCaps(caps);
    CDC printer(paper);
    // This device context is made by hand rather than by a print job, so its printing flag has to
    // be set here.
    printer.m_bPrinting = true;
    CPrintInfo info;
    struct Case {
        int left, right, bottom;
        int across, pages, lastPage;
    };
    // 300 by 300 pages: more than the job can number, held at the last page number (never
    // wrapped past 65,536 to a few pages).
    for (Case c : {Case{0, 850 * 299 + 10, 1100 * 299 + 10, 300, 90000, 65535},
                   Case{0, 840, 700, 1, 1, 1}, Case{-100, 840, 700, 2, 2, 2},
                   Case{0, 850, 1600, 2, 4, 4}}) {
        // The case is captured by value because the view keeps the callback after this round of
        // the loop has ended.
        canvas.build = [c](CanvasView& v) {
            v.picture->Add(pxg::makerect(c.left, 0, c.right, c.bottom, 0, nullptr));
        };
        canvas.Rebuild();
        canvas.OnBeginPrinting(&printer, &info);
        EXPECT_EQ(canvas.pagesAcross, c.across) << c.left << " " << c.right;
        EXPECT_EQ(canvas.printPages, c.pages) << c.left << " " << c.right;
        EXPECT_EQ(info.GetMaxPage(), c.lastPage);
        // Closes the begin above, so each case starts a print run of its own with fresh page
        // counts.
        canvas.OnEndPrinting(&printer, &info);
    }
    // Each page shows its piece of the drawing, rows of pages across, at the view's zoom.
    canvas.OnBeginPrinting(&printer, &info);
    // The drawing of the last case is still in place, which is what gives the two by two pages
    // checked here.
    ASSERT_EQ(canvas.pagesAcross, 2);
    const CPoint origins[] = {{0, 0}, {850, 0}, {0, 1100}, {850, 1100}};
    for (int page = 1; page <= 4; ++page) {
        // The page number must be set before the calls below, which pick the piece of the drawing
        // from it. With two pages across, page 3 starts the second row at (0, 1100).
        info.m_nCurPage = page;
        canvas.OnPrepareDC(&printer, &info);
        canvas.OnPrint(&printer, &info);
        EXPECT_EQ(printer.GetWindowOrg(), origins[page - 1]) << page;
    }
    canvas.OnEndPrinting(&printer, &info);
}

TEST_F(Output, PrintingTilesTheDrawingAndAFailedJobSaysSo) {
    CanvasView& canvas = OpenCanvas();
    // The headless printer's page: 800 by 1050 units at zoom 100. A drawing one page wide.
    canvas.build = [](CanvasView& v) { v.picture->Add(pxg::makerect(0, 0, 799, 500, 0, nullptr)); };
    canvas.Rebuild();
    platform::RecordingPrinters printers;
    // Declared after printers, so the scope is gone before the object it points at.
    platform::ServiceScope printing{{.printers = &printers}};
    // Finds the first rectangle a page drew, in the printer's device units, passing over other
    // drawing calls.
    auto firstRect = [](const platform::PrintedPage& page) {
        for (const platform::DrawCall& call : page.calls)
            if (call.op == platform::DrawCall::Op::Rectangle) return call.rect;
        return CRect();
    };
    user.AnswerPrintDialog();
    ASSERT_TRUE(Command(ID_FILE_PRINT));
    ASSERT_EQ(printers.Printers().size(), 1u);
    const platform::PrintedDocument& doc = printers.Document(0);
    EXPECT_TRUE(doc.finished);
    // The outline reaches 800, exactly one page width, and 800 / 800 + 1 makes two pages.
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(firstRect(doc.pages[0]).left, 0);
    // The device has six pixels to a drawing unit, so moving on by one page of 800 units puts the
    // rectangle's left edge at -4800.
    EXPECT_EQ(firstRect(doc.pages[1]).left, -800 * 6) << "the second page shows the next 800 units";

    ASSERT_TRUE(Command(ID_FILE_PRINT_PREVIEW));
    // The preview runs as a job of its own, recorded after the real one as document 1.
    ASSERT_EQ(printers.Printers().size(), 2u);
    EXPECT_TRUE(printers.Document(1).preview);
    EXPECT_EQ(firstRect(printers.Document(1).pages.at(0)).left, 0)
        << "the preview shows the page as it prints";

    printers.FailNextAt(platform::RecordingPrinter::Step::StartPage, u"Out of paper.");
    user.AnswerPrintDialog();
    user.ExpectMessageBox(u"The document could not be printed.\nOut of paper.", IDOK);
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(user.Done());
    // A job that breaks off must still hand the port back to the window, or the view's next
    // drawing would go by the printer's settings.
    EXPECT_EQ(canvas.port->Association(), pxg::TPXGPort::assocWindow);
}

// The printer chosen in File > Printer Setup is the one every job starts on: the print
// dialog proposes it and Print Direct prints on it.
TEST_F(Output, PrinterSetupChoosesThePrinterOfEveryJob) {
    CanvasView& canvas = OpenCanvas();
    canvas.build = [](CanvasView& v) { v.picture->Add(pxg::makerect(0, 0, 100, 100, 0, nullptr)); };
    canvas.Rebuild();
    platform::RecordingPrinters printers;
    platform::ServiceScope printing{{.printers = &printers}};
    user.AnswerPageSetup([](platform::PageSetupRequest& r) { r.printer = u"Office"; });
    app.OnFilePageSetup();
    std::u16string proposed;
    // The answer notes the printer already filled in when the dialog opens and changes nothing, so
    // the job runs on what was proposed.
    user.AnswerPrintDialog([&](platform::PrintDialogRequest& r) { proposed = r.printer; });
    ASSERT_TRUE(Command(ID_FILE_PRINT));
    EXPECT_EQ(proposed, u"Office");
    // No dialog answer is scripted for this command: it prints on the chosen printer without
    // asking.
    ASSERT_TRUE(Command(ID_FILE_PRINT_DIRECT));
    ASSERT_EQ(printers.Printers().size(), 2u);
    EXPECT_EQ(printers.Document(0).settings.printer, u"Office");
    EXPECT_EQ(printers.Document(1).settings.printer, u"Office");
    EXPECT_TRUE(user.Done());
}

// ---- clipboard ----

class Clipboard : public Output {
protected:
    void SetUp() override {
        OpenCanvas();
        // The drag starts outside the rectangle's corner at (0, 0), so it draws a selection frame
        // instead of grabbing a graphic, and it ends beyond (500, 300) to enclose both graphics.
        Drag(ClientOf(-5, -5), ClientOf(600, 400));
        // A fatal failure in SetUp keeps the test body from running, so the tests below can count
        // on two selected graphics.
        ASSERT_EQ(view->selection->Count(), 2);
    }
    // Gives the private block's bytes as a string for easy comparison, or an empty string when the
    // clipboard holds no such block.
    std::string Block() {
        auto data = clipboard.GetData(MFCPort::privateFormat);
        if (!data) return {};
        const auto& bytes = std::get<std::vector<std::uint8_t>>(*data);
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(Clipboard, CopyingASelectionPlacesTheMetafileAndTheBlockWithItsHeader) {
    ASSERT_TRUE(Command(ID_EDIT_COPY));
    EXPECT_TRUE(clipboard.IsFormatAvailable(platform::kMetafileFormat));
    const std::string block = Block();
    ASSERT_GT(block.size(), 26u);
    // The length 26 is passed explicitly because the literal contains zero bytes. The first four
    // bytes are the length of the name that follows, 10 with the low byte first, so the parts are
    // 4 + 10 + 12 bytes.
    const std::string header("\x0a\0\0\0QZNGraphic\x00\x01\x00\x01\x02\0\0\0\0\0\0\0", 26);
    EXPECT_EQ(block.substr(0, 26), header);
}

TEST_F(Clipboard, CopyingTheWholeDrawingPlacesOnlyTheMetafile) {
    // A click on empty ground clears the selection made in SetUp. With nothing selected, Copy
    // takes the whole drawing and leaves out the private block.
    Click(ClientOf(700, 700));
    ASSERT_EQ(view->selection->Count(), 0);
    ASSERT_TRUE(Command(ID_EDIT_COPY));
    EXPECT_TRUE(clipboard.IsFormatAvailable(platform::kMetafileFormat));
    EXPECT_FALSE(clipboard.IsFormatAvailable(MFCPort::privateFormat));
}

TEST_F(Clipboard, CutRemovesTheSelectionAndPasteBringsItBackSelected) {
    const int count = view->picture->Count();
    ASSERT_TRUE(Command(ID_EDIT_CUT));
    EXPECT_EQ(view->picture->Count(), count - 2);
    ASSERT_TRUE(Command(ID_EDIT_PASTE));
    EXPECT_EQ(view->picture->Count(), count);
    EXPECT_EQ(view->selection->Count(), 2);
    // The label was added after the rectangle and is still last, so the order survives the round
    // trip. It also returns to its old place instead of being shifted.
    EXPECT_EQ(view->picture->Last()->isA(), pxg::ClassId::TLabel);
    EXPECT_EQ(view->picture->Last()->Origin(), pxg::TGPoint(10, 10));
}

TEST_F(Clipboard, ACutThatCannotReachTheClipboardKeepsTheGraphics) {
    const int count = view->picture->Count();
    CWnd other;
    // Another window holds the clipboard open, so the cut cannot place its data. The graphics may
    // be removed only once the copy has succeeded, or they would be lost.
    ASSERT_TRUE(clipboard.Open(&other));
    Command(ID_EDIT_CUT);
    clipboard.Close();
    EXPECT_EQ(view->picture->Count(), count);
}

TEST_F(Clipboard, ABoxLabelComesBackWholeAndADamagedBlockGivesWhatCameBefore) {
    pxg::TPicture source(1);
    source.Add(new LabelBox(u"boxed", 1, 2, 30, 40, 17));
    source.Add(pxg::makerect(0, 0, 5, 5, 0, nullptr));
    source.Add(pxg::makerect(6, 6, 9, 9, 0, nullptr));
    const std::string block = view->port->PrivateBlock(&source);
    const std::size_t count = view->picture->Count();
    // Whole, then cut inside the third graphic, then with a header that claims a huge name.
    std::string hugeName = block;
    // The first byte is the low end of the name's length, so the header now claims 127 characters
    // instead of 10.
    hugeName[0] = '\x7f';
    struct Case {
        std::string bytes;
        int pasted;
    };
    // Losing three bytes damages only the third graphic, so the two before it are still pasted. A
    // damaged header gives nothing at all.
    for (const Case& c : {Case{block, 3}, Case{block.substr(0, block.size() - 3), 2},
                          Case{hugeName, 0}}) {
        clipboard.Open(nullptr);
        clipboard.Empty();
        clipboard.SetData(MFCPort::privateFormat,
                          std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
        // Closed before the paste, which has to open the clipboard itself.
        clipboard.Close();
        // Emptying the picture makes its count equal to the number of graphics pasted.
        view->picture->FreeAll();
        Command(ID_EDIT_PASTE);
        ASSERT_EQ(view->picture->Count(), c.pasted);
        if (c.pasted > 0) {
            auto* box = dynamic_cast<LabelBox*>(view->picture->At(0));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->right, 30);
            EXPECT_EQ(box->format, 17);
        }
    }
    (void)count;
}

TEST_F(Clipboard, ABlockCutAtEveryByteGivesAGrowingPrefixOfItsGraphics) {
    pxg::TPicture source(1);
    source.Add(new LabelBox(u"boxed", 1, 2, 30, 40, 17));
    source.Add(pxg::makerect(0, 0, 5, 5, 0, nullptr));
    source.Add(pxg::makelabel(3, 4, u"text", 0, nullptr));
    const std::string block = view->port->PrivateBlock(&source);
    int previous = 0;
    // Runs from no bytes up to and including the full length, so the last round pastes the
    // undamaged block.
    for (std::size_t cut = 0; cut <= block.size(); ++cut) {
        clipboard.Open(nullptr);
        clipboard.Empty();
        clipboard.SetData(MFCPort::privateFormat,
                          std::vector<std::uint8_t>(block.begin(), block.begin() + cut));
        clipboard.Close();
        view->picture->FreeAll();
        Command(ID_EDIT_PASTE);
        const int pasted = view->picture->Count();
        ASSERT_GE(pasted, previous) << cut;
        // Any shorter block lacks at least the last byte of the third graphic, so only the full
        // one may give three. Together with the check above, a longer piece never yields fewer
        // graphics than a shorter one.
        ASSERT_LE(pasted, cut == block.size() ? 3 : 2) << cut;
        previous = pasted;
    }
    EXPECT_EQ(previous, 3);
}

TEST_F(Clipboard, PastedTextBecomesOneMultiLineGraphic) {
    clipboard.Open(nullptr);
    clipboard.Empty();
    clipboard.SetData(platform::kTextFormat, std::u16string(u"one\r\ntwo"));
    clipboard.Close();
    const int count = view->picture->Count();
    Command(ID_EDIT_PASTE);
    // CR LF counts as one line break: the text adds a single graphic, a picture holding two
    // labels.
    ASSERT_EQ(view->picture->Count(), count + 1);
    auto* lines = dynamic_cast<pxg::TPicture*>(view->picture->Last());
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Count(), 2);
}

// Another program's ten megabytes become a label of the most a label holds.
TEST_F(Clipboard, PastedTextIsCutToWhatALabelHolds) {
    clipboard.Open(nullptr);
    clipboard.Empty();
    clipboard.SetData(platform::kTextFormat, std::u16string(10'000'000, u'x'));
    clipboard.Close();
    Command(ID_EDIT_PASTE);
    auto* lines = dynamic_cast<pxg::TPicture*>(view->picture->Last());
    ASSERT_NE(lines, nullptr);
    // The text has no line break, so it stays one label, and what does not fit is dropped rather
    // than carried into further labels.
    ASSERT_EQ(lines->Count(), 1);
    auto* label = dynamic_cast<pxg::TLabel*>(lines->First());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::u16string_view(label->GetText()).size(), 32767u);
}

} // namespace
