/*
 * Checks the device-independent port: its symbol tables and lookups, the drawing state it copies,
 * and the moments at which that state is passed on to a device. A port without an attachment just
 * stores what it is given; once attached, the setters also call the SetPhysical hooks, which
 * CountingPort records by name in call order. The base hooks and primitives do nothing, so a plain
 * TPXGPort can run without a device. The window and printer classes are checked at the end for the
 * objects they keep and their default answers.
 */
#include "graphics/TPXGPort.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::RecordingPort;

namespace {

// Counts what reaches the device while attached.
struct CountingPort : TPXGPort {
    // Filled in call order, so a test can compare the sequence as well as the number of calls.
    std::vector<std::string> physical;
    std::vector<std::string> dissociated;
    void SetPhysicalPen() override { physical.push_back("pen"); }
    void SetPhysicalBrush() override { physical.push_back("brush"); }
    void SetPhysicalSpace() override { physical.push_back("space"); }
    void SetPhysicalPalette() override { physical.push_back("palette"); }
    void SetPhysicalTextPen() override { physical.push_back("text"); }
    void DissociateWindow() override { dissociated.push_back("window"); }
    void DissociateBitmap() override { dissociated.push_back("bitmap"); }
    void DissociatePrinter() override { dissociated.push_back("printer"); }
    void DissociateScreen() override { dissociated.push_back("screen"); }
    void InvalidateRectangle(const TMathRect*, bool) override { physical.push_back("invalidate"); }
};

} // namespace

TEST(TPXGPort, TablesOfANewPort) {
    const TPXGPort port;
    EXPECT_EQ(port.BackgroundModes(), (std::array<int32_t, 3>{1, 1, 2}));
    EXPECT_EQ(port.DrawModes(), (std::array<int32_t, 9>{13, 13, 9, 15, 7, 6, 8, 2, 10}));
    EXPECT_EQ(port.BitmapOps(),
              (std::array<uint32_t, 9>{0x00CC0020, 0x00CC0020, 0x008800C6, 0x00EE0086, 0x00660046,
                                       0x00550009, 0x007700E6, 0x001100A6, 0x00990066}));
    EXPECT_EQ(port.ModeToBitmapOp(), (std::array<int32_t, 9>{1, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(port.PenStyles(), (std::array<int32_t, 7>{0, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(port.PitchAndFamilies(),
              (std::array<int32_t, 21>{0, 0, 0, 0x21, 0x31, 0x12, 0x21, 0x22, 0x12, 0x32, 0x42}));
    const auto& brushes = port.BrushStyles();
    EXPECT_EQ(brushes[0], 0);
    EXPECT_EQ(brushes[1], 0);
    EXPECT_EQ(brushes[2], 1);
    // From slot 3 to slot 29 the brush styles share one value; slots 0 to 2 differ and are checked
    // above.
    for (std::size_t i = 3; i < 30; ++i)
        EXPECT_EQ(brushes[i], 3) << i;

    const auto& cursors = port.Cursors();
    // Pairs of symbol and expected numeric id. A cursor entry is either an id or a name, so isId
    // is asserted before id is read.
    const std::pair<std::size_t, uint16_t> ids[] = {{0, 32512},  {2, 32512}, {3, 32513},
                                                    {6, 32514},  {8, 32515}, {11, 32640},
                                                    {15, 32512}, {24, 32512}};
    for (const auto& [symbol, id] : ids) {
        ASSERT_TRUE(cursors[symbol].isId()) << symbol;
        EXPECT_EQ(cursors[symbol].id(), id) << symbol;
    }
    EXPECT_EQ(cursors[9].name(), u"spread");
    EXPECT_EQ(cursors[14].name(), u"finger");

    const auto& patterns = port.PatternNames();
    // An empty name and no entry at all are different states: slot 0 holds a name without
    // characters, slot 24 holds nothing.
    EXPECT_TRUE(patterns[0].isName() && patterns[0].name().empty());
    EXPECT_EQ(patterns[3].name(), u"ten");
    EXPECT_EQ(patterns[8].name(), u"eighty5");
    EXPECT_EQ(patterns[19].name(), u"Brick");
    EXPECT_EQ(patterns[23].name(), u"ten");
    EXPECT_TRUE(patterns[24].isNone());

    const auto& faces = port.Faces();
    // Faces are optional in the same way: slots 0 and 11 have no face, while slot 5 has one whose
    // text is empty.
    EXPECT_FALSE(faces[0].has_value());
    EXPECT_EQ(faces[1], u"system");
    EXPECT_EQ(faces[5], u"");
    EXPECT_EQ(faces[8], u"Roman");
    EXPECT_EQ(faces[10], u"Script");
    EXPECT_FALSE(faces[11].has_value());

    EXPECT_EQ(port.Association(), TPXGPort::assocNone);
    EXPECT_TRUE(port.stockPen && port.stockBrush && port.stockFont && port.stockPalette);
    EXPECT_FALSE(port.IsAttached());
    // Registering the same name again through another device object must give the same format
    // number.
    EXPECT_EQ(port.ClipboardFormat(), PXGDevice().RegisterClipboardFormat(u"CF_PXC"));
    EXPECT_EQ(port.GetPen()->GetColor()->isA(), ClassId::TSystemColor);
    EXPECT_EQ(port.GetSpace()->Units(), 5);
    EXPECT_EQ(port.GetPalette(), nullptr);
    EXPECT_EQ(port.UpdateRectangle(), nullptr);
}

TEST(TPXGPort, DisplayMetricsAreThePlatformPortsToRead) {
    TPXGPort port;
    // A non-zero value first, so that the zeros below can be seen to come from GetDisplayMetrics.
    port.DisplayResolution().SetXY(5, 5);
    port.GetDisplayMetrics();
    EXPECT_EQ(port.DisplayResolution(), TGPoint(0, 0));
    EXPECT_EQ(port.DisplaySize(), TGPoint(0, 0));
}

// Lookups never leave their tables, whatever symbol a damaged stream left in a pen.
TEST(TPXGPort, LookupsStayInsideTheTables) {
    const TPXGPort port;
    // The symbol is the table index: slot 3 of {0, 0, 1, 2, 3, 4, 5} holds 2. Symbols below or
    // above the table fall back to 0.
    EXPECT_EQ(port.PenStyleOf(3), 2);
    EXPECT_EQ(port.PenStyleOf(-4), 0);
    EXPECT_EQ(port.PenStyleOf(99), 0);
    EXPECT_EQ(port.DrawModeOf(8), 10);
    // The table has nine entries, so 8 is the last valid symbol and 9 already gets the fallback
    // 13, the value in slot 0.
    EXPECT_EQ(port.DrawModeOf(9), 13);
    EXPECT_EQ(port.BitmapOpOf(8), 0x00990066u);
    EXPECT_EQ(port.BitmapOpOf(-1), 0x00CC0020u);
    EXPECT_EQ(port.BrushStyleOf(2), 1);
    EXPECT_EQ(port.BrushStyleOf(30), 0);
    EXPECT_EQ(port.PatternNameOf(17).name(), u"Pebble");
    EXPECT_EQ(port.CursorOf(40).id(), 32512);
    EXPECT_EQ(port.PitchAndFamilyOf(10), 0x42);
    // The fallback is the face of slot 1, since slot 0 has none to return.
    EXPECT_EQ(port.FaceOf(-2), u"system");
    EXPECT_EQ(port.BackgroundModeOf(1), 1);
    // Not a plain table index: 0 gives 2, although slot 0 of the table holds 1.
    EXPECT_EQ(port.BackgroundModeOf(0), 2);
}

TEST(TPXGPort, ShouldDraw) {
    TPXGPort port;
    const TRectangle r(0, 0, 10, 10);
    EXPECT_EQ(port.ShouldDraw(nullptr), 0);
    // Without an update rectangle nothing limits drawing, so a non-null rectangle is drawn.
    EXPECT_NE(port.ShouldDraw(&r), 0);
    const TMathRect far(50, 50, 60, 60);
    port.SetUpdateRectangle(&far);
    // The update rectangle starts at 50 and r ends at 10, so they do not meet.
    EXPECT_EQ(port.ShouldDraw(&r), 0);
}

TEST(TPXGPort, StateIsCopied) {
    TPXGPort port;
    TGPen pen;
    pen.width = 4;
    port.SetPen(&pen);
    // Changing the caller's pen afterwards must not reach the port, which keeps width 4.
    pen.width = 9;
    EXPECT_EQ(port.GetPen()->width, 4);
    // A null pen is ignored and the previous one stays. A null palette, further down, does remove
    // the palette.
    port.SetPen(nullptr);
    EXPECT_EQ(port.GetPen()->width, 4);

    TGPalette palette(10, 10);
    for (int i = 0; i < 3; ++i)
        palette.Add(new TGColor(i, i, i));
    port.SetPalette(&palette);
    ASSERT_NE(port.GetPalette(), nullptr);
    EXPECT_EQ(port.GetPalette()->getCount(), 3);
    // Different addresses for the same index show that the colours were copied too, not just the
    // list of pointers.
    EXPECT_NE(port.GetPalette()->colorAt(0), palette.colorAt(0));
    port.SetPalette(nullptr);
    EXPECT_EQ(port.GetPalette(), nullptr);
}

TEST(TPXGPort, SetSpaceRecalculatesAFlaggedSpace) {
    TPXGPort port;
    TGraphSpace space(nullptr, nullptr, 5, 1);
    const TMathRect mapping(0, 0, 512, 384);
    space.SetMappingRect(&mapping);
    // Setting the mapping rectangle just flags the space; the calculation is still to come.
    ASSERT_TRUE(space.NeedsRecalc());
    port.SetSpace(&space);
    // SetSpace clears the flag in the caller's own space, so the argument is changed as well as
    // copied.
    EXPECT_FALSE(space.NeedsRecalc());
    EXPECT_EQ(pxgtest::rectText(port.GetSpace()->DisplayRect()), "0 0 512 384");
}

TEST(TPXGPort, SymbolBindings) {
    TPXGPort port;
    // Kept to show at the end of the font and pattern calls that none of them writes to this
    // table.
    const auto pitch = port.PitchAndFamilies();
    // The table has slots 0 to 20, so 21 is outside it and must be dropped.
    port.AddSymFont(21, u"Courier New");
    // Slot 10 belongs to the built-in faces and cannot be rebound; slot 11 is the first that
    // accepts a new one.
    port.AddSymFont(10, u"Courier New");
    EXPECT_EQ(port.Faces()[10], u"Script");
    port.AddSymFont(11, u"Times New Roman");
    EXPECT_EQ(port.Faces()[11], u"Times New Roman");
    // The cast selects the string overload. A null name clears the binding made just above.
    port.AddSymFont(11, static_cast<const char16_t*>(nullptr));
    EXPECT_FALSE(port.Faces()[11].has_value());
    // A numeric font id leaves the slot without a face name.
    port.AddSymFont(12, uint16_t{5});
    EXPECT_FALSE(port.Faces()[12].has_value());

    port.AddBrushPattern(24, u"dots");
    EXPECT_EQ(port.PatternNames()[24].name(), u"dots");
    EXPECT_EQ(port.PitchAndFamilies(), pitch);
    // Slot 19 holds a built-in pattern and keeps it, while 24 and 25 were free and take a name or
    // a numeric id.
    port.AddBrushPattern(19, u"dots");
    EXPECT_EQ(port.PatternNames()[19].name(), u"Brick");
    port.AddBrushPattern(25, uint16_t{300});
    EXPECT_EQ(port.PatternNames()[25].id(), 300);

    port.AddSymCursor(15, u"hand");
    EXPECT_EQ(port.Cursors()[15].name(), u"hand");
    // The same split for cursors: 15 can be rebound, 14 keeps its built-in name.
    port.AddSymCursor(14, u"hand");
    EXPECT_EQ(port.Cursors()[14].name(), u"finger");
}

TEST(TPXGPort, AttachedStateReachesTheDevice) {
    CountingPort port;
    TGPen pen;
    port.SetPen(&pen);
    // Detached, so the pen was stored but no hook ran.
    EXPECT_TRUE(port.physical.empty());
    int marker = 0;
    // The address of a local serves as the attachment; being non-null is what matters, and
    // CountingPort never reads through it.
    port.SetAttachment(&marker);
    port.SetPen(&pen);
    // Hands the port its own brush, so the setter has to cope with source and destination being
    // the same object.
    port.SetBrush(port.GetBrush());
    port.SetTextPen(port.GetTextPen());
    // Removing the palette also has to reach the device, hence a "palette" entry for a null
    // argument.
    port.SetPalette(nullptr);
    TGraphSpace space(nullptr, nullptr, 5, 1);
    port.SetSpace(&space);
    port.SetSystemColors();
    // The first five entries come from the five setters in turn; the last three come from
    // SetSystemColors, which applies pen, brush and text pen again.
    EXPECT_EQ(port.physical, (std::vector<std::string>{"pen", "brush", "text", "palette", "space",
                                                       "pen", "brush", "text"}));
}

TEST(TPXGPort, DissociateByAssociationKind) {
    CountingPort port;
    port.SetAssociation(TPXGPort::assocBitmap);
    port.Dissociate(); // detached: nothing
    int marker = 0;
    port.SetAttachment(&marker);
    // Attached but associated with nothing: Dissociate must not call a hook here either.
    port.SetAssociation(TPXGPort::assocNone);
    port.Dissociate();
    for (int32_t kind : {1, 2, 3, 4}) {
        port.SetAssociation(kind);
        port.Dissociate();
    }
    // Six calls give four entries, since the detached call and the one with no association leave
    // no trace.
    EXPECT_EQ(port.dissociated,
              (std::vector<std::string>{"window", "bitmap", "printer", "screen"}));
}

TEST(TPXGPort, InvalidateTextNeedsAnAttachedPort) {
    CountingPort port;
    TLabel label(0, 0, u"abc");
    port.InvalidateText(&label, true);
    EXPECT_TRUE(port.physical.empty());
    int marker = 0;
    port.SetAttachment(&marker);
    port.InvalidateText(&label, true);
    // The label's text pen is applied before the rectangle is invalidated; the detached call above
    // recorded neither.
    EXPECT_EQ(port.physical, (std::vector<std::string>{"text", "invalidate"}));
}

TEST(TPXGPort, CopyFromResetsTheAssociation) {
    CountingPort source;
    TGPen pen;
    pen.width = 6;
    source.SetPen(&pen);
    TGPalette palette(10, 10);
    palette.Add(new TGColor(pcRed));
    source.SetPalette(&palette);
    const TMathRect r(0, 0, 1, 1);

    CountingPort target;
    // The target is given an attachment, an association, an update rectangle and a cleared stock
    // flag, so that each reset by CopyFrom shows.
    int marker = 0;
    target.SetAttachment(&marker);
    target.SetAssociation(TPXGPort::assocWindow);
    target.SetUpdateRectangle(&r);
    target.stockPen = false;
    target.CopyFrom(&source);
    // The target lets go of its own window; it does not keep that association beside the copied
    // state.
    EXPECT_EQ(target.dissociated, (std::vector<std::string>{"window"}));
    EXPECT_EQ(target.GetPen()->width, 6);
    EXPECT_EQ(target.GetPalette()->getCount(), 1);
    EXPECT_EQ(target.UpdateRectangle(), nullptr);
    EXPECT_EQ(target.Association(), TPXGPort::assocNone);
    EXPECT_TRUE(target.stockPen);

    // The caller owns the copy.
    std::unique_ptr<TPXGPort> copy(source.Copy());
    EXPECT_EQ(copy->GetPen()->width, 6);
    EXPECT_EQ(copy->isA(), ClassId::TPXGPort);
}

TEST(TPXGPort, PrimitivesDoNothingHere) {
    TPXGPort port;
    TGRegion region(1);
    TGraphic g(0, 0, 1, 1);
    const TGPoint p(0, 0);
    EXPECT_EQ(port.AsRectRegion(&g), nullptr);
    EXPECT_EQ(port.AsPhysicalFont(port.GetTextPen()), nullptr);
    EXPECT_FALSE(port.PointInRegion(&region, &p));
    EXPECT_FALSE(port.AssociateScreen());
    // The cast picks one Associate overload, as a bare nullptr would not name the type.
    EXPECT_FALSE(port.Associate(static_cast<TPXGWindow*>(nullptr)));
    TMathRect r(3, 3, 4, 4);
    port.GetUpdateRect(&r);
    // The caller's rectangle is left as it was, not cleared.
    EXPECT_EQ(pxgtest::rectText(r), "3 3 4 4");
    port.stockFont = false;
    port.Setup();
    // Setup turns the stock flags back on.
    EXPECT_TRUE(port.stockFont);
}

TEST(TPXGWindow, OwnsItsPortAndPictures) {
    TPXGWindow window;
    EXPECT_EQ(window.isA(), ClassId::TPXGWindow);
    EXPECT_NE(window.GetPort(), nullptr);
    EXPECT_EQ(window.GetPicture()->Count(), 0);
    TPicture picture;
    picture.Add(new TRectangle(0, 0, 5, 5));
    window.SetPicture(&picture);
    // The window holds its own copy, so the local picture can go out of scope independently.
    EXPECT_EQ(window.GetPicture()->Count(), 1);
    window.SetBrush(nullptr);
    // Unlike the port's pen, a window's brush can be removed with null.
    EXPECT_EQ(window.GetBrush(), nullptr);
    TGPoint offset(4, 4);
    // Starts at (4, 4) so that the written zeros show.
    window.GetPhysicalOffset(&offset);
    EXPECT_EQ(offset, TGPoint(0, 0));

    RecordingPort port;
    window.PaintIcon(&port, nullptr);
    // Without an icon of its own the window paints a default one, 32 by 32 at the origin.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawGIcon 0 0 32 32"}));
    TGIcon icon(3, 3, uint16_t{7});
    window.SetIcon(&icon);
    port.clear();
    window.PaintIcon(&port, nullptr);
    // The icon's origin moves the same square: 3 + 32 = 35.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawGIcon 3 3 35 35"}));
}

TEST(TPXGPrinter, KeepsACopyOfItsSpace) {
    TPXGPrinter printer;
    EXPECT_EQ(printer.isA(), ClassId::TPXGPrinter);
    int32_t pages = 5;
    EXPECT_EQ(printer.CalcNumPages(pages), 0);
    // No pages are counted, and the argument passed in keeps its value.
    EXPECT_EQ(pages, 5);
    TGraphSpace space(nullptr, nullptr, 1, 100);
    printer.SetSpace(&space);
    EXPECT_EQ(printer.GetSpace()->Units(), 1);
    EXPECT_FALSE(printer.Printit(0));
}
