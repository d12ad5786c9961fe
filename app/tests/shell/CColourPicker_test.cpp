/*
 * Checks the colour picker button, its drop-down palette and the colour swatch inside a small
 * dialog built from a template registered at run time. The dialog ties its picker to the button
 * while it initialises, then records the picker's messages in the order they arrive. Tests open
 * the palette by clicking the button, send it mouse or key input, and compare the recorded notes
 * with the picker's colour. The swatch is tested on its own, attached to a static control of the
 * same dialog.
 */
#include "app/shell/CColourPicker.h"

#include <gtest/gtest.h>

#include "app/shell/CColorStatic.h"
#include "app/shell/QZDlg.h"
#include "platform/core/CDC.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Resources.h"
#include "platform/tests/TestSupport.h"

namespace {

constexpr int kTemplate = 9301;
constexpr int kPicker = 2001;
constexpr int kSwatch = 2002;

// The colours dialog's part: a picker on its button, and what the picker tells it.
class ColoursDlg : public QZDlg {
public:
    // One message from the picker: the colour travels in wParam and the picker's control id in
    // lParam.
    struct Note {
        unsigned message;
        COLORREF colour;
        LPARAM id;
        bool operator==(const Note&) const = default;
    };

    ColoursDlg() : QZDlg(kTemplate, nullptr) {}
    bool OnInitDialog() override {
        // With false the exchange loads the picker from the variable, so it starts red; passing
        // true copies the other way.
        DDX_ColourPicker(this, false, kPicker, picker, colour);
        return QZDlg::OnInitDialog();
    }

    CColourPicker picker;
    COLORREF colour = RGB(255, 0, 0);
    std::vector<Note> notes;

protected:
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        // Built once and chained to the base dialog's map, so the base's commands keep working.
        static const M map(QZDlg::GetCommandMap(),
                           {M::OnMessage(CPN_SELCHANGE, &ColoursDlg::Record<CPN_SELCHANGE>),
                            M::OnMessage(CPN_DROPDOWN, &ColoursDlg::Record<CPN_DROPDOWN>),
                            M::OnMessage(CPN_CLOSEUP, &ColoursDlg::Record<CPN_CLOSEUP>),
                            M::OnMessage(CPN_SELENDOK, &ColoursDlg::Record<CPN_SELENDOK>),
                            M::OnMessage(CPN_SELENDCANCEL, &ColoursDlg::Record<CPN_SELENDCANCEL>)});
        return map;
    }

private:
    // A handler is given only the two parameters, so the message number comes in as a template
    // argument, with one instance for each map entry.
    template <unsigned Message> LRESULT Record(WPARAM w, LPARAM l) {
        notes.push_back({Message, static_cast<COLORREF>(w), l});
        return 0;
    }
};

class PickerTest : public platform::testing::Headless {
protected:
    PickerTest() {
        // The template has to be registered before Create can find it by its number.
        platform::Resources().AddDialog({kTemplate,
                                         u"Colors",
                                         {{kPicker, platform::ControlKind::PushButton},
                                          {kSwatch, platform::ControlKind::Static, u"Sample"},
                                          {IDOK, platform::ControlKind::PushButton, u"OK"}}});
        EXPECT_TRUE(dlg.Create(kTemplate));
    }

    // Gives null when the click left no palette open, so callers check it before sending input.
    CColourPopup* Open() {
        dlg.ClickButton(kPicker);
        return dlg.picker.Palette();
    }

    // The middle of the palette's cell for a colour.
    static CPoint CellCentre(int index) {
        // The remainder gives the column and the quotient the row. With eight columns, cell 13 is
        // in column 5 of row 1, and the point lies 9 pixels in from that cell's left and top
        // edges.
        return {CColourPopup::kMargin + (index % CColourPopup::kColumns) * CColourPopup::kCell + 9,
                CColourPopup::kMargin + (index / CColourPopup::kColumns) * CColourPopup::kCell + 9};
    }

    using Note = ColoursDlg::Note;
    ColoursDlg dlg;
};

} // namespace

TEST_F(PickerTest, TheColourBelongsToTheSelectionMode) {
    CColourPicker& p = dlg.picker;
    EXPECT_EQ(p.GetSelectionMode(), CColourPicker::kBackgroundColour);
    EXPECT_EQ(p.GetColour(), RGB(255, 0, 0)); // loaded from the dialog's variable
    EXPECT_EQ(p.GetBkColour(), RGB(255, 0, 0));
    // From here SetColour and GetColour work on the text colour, and the background must stay red.
    p.SetSelectionMode(CColourPicker::kTextColour);
    p.SetColour(RGB(0, 0, 255));
    EXPECT_EQ(p.GetTextColour(), RGB(0, 0, 255));
    EXPECT_EQ(p.GetBkColour(), RGB(255, 0, 0));
    EXPECT_EQ(p.GetColour(), RGB(0, 0, 255));
}

TEST_F(PickerTest, DataExchangeTiesThePickerToTheButton) {
    EXPECT_EQ(dlg.GetDlgItem(kPicker), &dlg.picker);
    EXPECT_EQ(dlg.picker.GetButtonStyle(), BS_OWNERDRAW);
    dlg.picker.SetColour(RGB(1, 2, 3));
    COLORREF out = 0;
    DDX_ColourPicker(&dlg, true, kPicker, dlg.picker, out);
    EXPECT_EQ(out, RGB(1, 2, 3));
}

TEST_F(PickerTest, PickingAColourTellsTheDialog) {
    CColourPopup* palette = Open();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(dlg.notes.size(), 1u);
    EXPECT_EQ(dlg.notes[0], (Note{CPN_DROPDOWN, RGB(255, 0, 0), kPicker}));

    // Moving over colours only reports them while the picker does not track the selection.
    platform::SendMouse(*palette, WM_MOUSEMOVE, CellCentre(13));
    EXPECT_EQ(dlg.notes.back(), (Note{CPN_SELCHANGE, CColourPopup::ColourAt(13), kPicker}));
    EXPECT_EQ(dlg.picker.GetColour(), RGB(255, 0, 0));
    platform::SendMouse(*palette, WM_MOUSEMOVE, CellCentre(13)); // no change, no report
    EXPECT_EQ(dlg.notes.size(), 2u);

    // Releasing the button picks the cell under it, even one the mouse never moved over. That adds
    // two notes and no further selection change: first the close, then the accepted colour.
    platform::SendMouse(*palette, WM_LBUTTONUP, CellCentre(26));
    EXPECT_EQ(dlg.picker.Palette(), nullptr);
    ASSERT_EQ(dlg.notes.size(), 4u);
    EXPECT_EQ(dlg.notes[2], (Note{CPN_CLOSEUP, CColourPopup::ColourAt(26), kPicker}));
    EXPECT_EQ(dlg.notes[3], (Note{CPN_SELENDOK, CColourPopup::ColourAt(26), kPicker}));
    EXPECT_EQ(dlg.picker.GetColour(), CColourPopup::ColourAt(26));
}

TEST_F(PickerTest, CancellingKeepsTheColour) {
    // While tracking, a move in the palette changes the picker's own colour at once, so cancelling
    // has to put the old one back.
    dlg.picker.SetTrackSelection(true);
    CColourPopup* palette = Open();
    ASSERT_NE(palette, nullptr);
    platform::SendKeyDown(*palette, VK_RIGHT); // from red, the palette's 16th colour
    EXPECT_EQ(dlg.picker.GetColour(), CColourPopup::ColourAt(17)); // tracking
    platform::SendKeyDown(*palette, VK_ESCAPE);
    EXPECT_EQ(dlg.picker.Palette(), nullptr);
    // The index below is unsigned and would wrap round with fewer than two notes.
    ASSERT_GE(dlg.notes.size(), 2u);
    // The close note already carries red, so the colour is restored before either closing note is
    // sent.
    EXPECT_EQ(dlg.notes[dlg.notes.size() - 2], (Note{CPN_CLOSEUP, RGB(255, 0, 0), kPicker}));
    EXPECT_EQ(dlg.notes.back(), (Note{CPN_SELENDCANCEL, RGB(255, 0, 0), kPicker}));
    for (const Note& n : dlg.notes)
        EXPECT_NE(n.message, CPN_SELENDOK);
    EXPECT_EQ(dlg.picker.GetColour(), RGB(255, 0, 0));
}

TEST_F(PickerTest, KeysMoveThroughThePalette) {
    CColourPopup* palette = Open();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetSelection(), 16); // red is in the palette
    platform::SendKeyDown(*palette, VK_UP);
    // Up moves back one row of eight, from 16 to 8.
    EXPECT_EQ(palette->GetSelection(), 8);
    platform::SendKeyDown(*palette, VK_LEFT);
    // Cell 8 starts its row, so Left wraps to that row's end, 15, and not to 7.
    EXPECT_EQ(palette->GetSelection(), 15);
    platform::SendKeyDown(*palette, VK_RETURN);
    EXPECT_EQ(dlg.notes.back(), (Note{CPN_SELENDOK, CColourPopup::ColourAt(15), kPicker}));
}

TEST_F(PickerTest, MoreColoursAsksForAnyColour) {
    CColourPopup* palette = Open();
    // The answer is set up before Pick, which asks for the colour.
    user.ChooseColor(RGB(12, 34, 56));
    palette->Pick(CColourPopup::kMoreColours);
    EXPECT_EQ(dlg.notes.back(), (Note{CPN_SELENDOK, RGB(12, 34, 56), kPicker}));
    EXPECT_EQ(dlg.picker.GetColour(), RGB(12, 34, 56));

    palette = Open();
    user.CancelColorDialog();
    palette->Pick(CColourPopup::kMoreColours);
    // A cancelled colour dialog ends the whole pick as cancelled and reports the colour chosen the
    // first time.
    EXPECT_EQ(dlg.notes.back(), (Note{CPN_SELENDCANCEL, RGB(12, 34, 56), kPicker}));
}

TEST_F(PickerTest, ClickingOutsideOrLeavingCancels) {
    CColourPopup* palette = Open();
    platform::SendMouse(*palette, WM_LBUTTONUP, CPoint(-5, -5));
    EXPECT_EQ(dlg.notes.back().message, CPN_SELENDCANCEL);
    palette = Open();
    ASSERT_NE(palette, nullptr);
    // Moving the keyboard focus to another control closes the palette without a click.
    dlg.GetDlgItem(IDOK)->SetFocus();
    EXPECT_EQ(dlg.picker.Palette(), nullptr);
    EXPECT_EQ(dlg.notes.back().message, CPN_SELENDCANCEL);
}

TEST_F(PickerTest, ThePaletteGoesWithItsDialog) {
    ASSERT_NE(Open(), nullptr);
    std::size_t before = dlg.notes.size();
    // The palette is still open here. Destroying the dialog must not send it a late close or
    // cancel note; the notes can still be read because the C++ object outlives its window.
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.notes.size(), before);
}

// ---- the swatch ----

TEST_F(PickerTest, TheSwatchShowsItsColour) {
    CColorStatic swatch;
    ASSERT_TRUE(swatch.SubclassDlgItem(kSwatch, &dlg));
    swatch.MoveWindow(0, 0, 40, 20);
    EXPECT_EQ(swatch.GetBkColour(), CColorStatic::kButtonFace);
    EXPECT_EQ(swatch.GetTextColour(), 0u);
    for (int i = 0; i < 2; ++i) { // the same colour twice: a new brush and a repaint each time
        // Clears any pending repaint, so the update region found below can only come from
        // SetBkColour.
        swatch.ValidateRect(nullptr);
        swatch.SetBkColour(RGB(10, 20, 30));
        CRect dirty;
        EXPECT_TRUE(swatch.GetUpdateRect(&dirty));
        EXPECT_EQ(swatch.GetBrush().Log().lbColor, RGB(10, 20, 30));
    }
    CDC dc;
    // CtlColor returns the background brush and also sets the text and background colours on the
    // device context it is given.
    const CBrush& brush = swatch.CtlColor(&dc);
    EXPECT_EQ(brush.Log().lbColor, RGB(10, 20, 30));
    EXPECT_EQ(dc.GetTextColor(), 0u);
    EXPECT_EQ(dc.GetBkColor(), RGB(10, 20, 30));
    swatch.UpdateWindow(); // paints without complaint
}

// The picker draws its own face: while it has the keyboard it shows the dotted mark every other
// button shows, and the mark goes with the keyboard.
TEST_F(PickerTest, TheButtonWithTheKeyboardShowsIt) {
    dlg.picker.MoveWindow(0, 0, 60, 24);
    // Paints whatever is pending and returns a copy of the pixels, so an earlier picture is not
    // altered by later painting.
    auto face = [this] {
        dlg.picker.UpdateWindow();
        return *windows.DeviceOf(dlg.picker)->Pixels();
    };
    dlg.GetDlgItem(IDOK)->SetFocus();
    const platform::Image plain = face();
    dlg.picker.SetFocus();
    EXPECT_TRUE(face() != plain) << "the picker shows no mark";
    dlg.GetDlgItem(IDOK)->SetFocus();
    EXPECT_TRUE(face() == plain) << "the mark stayed";
}
