/*
 * Drives the view colour dialog through its controls and checks what it leaves in a colour table.
 * The fixture opens one frame holding a TestView; each test then queues a script, which runs while
 * DoModal is active, selects list items, picks palette colours and clicks the button that closes
 * the dialog. The dialog edits the fixture's own table, so a script can watch entries change while
 * it is open and a test can compare them afterwards. Updates recorded by the view show when the
 * dialog asked for a rebuild.
 */
#include "app/shell/ViewColorDlg.h"

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CQznDocTemplate.h"
#include "platform/core/CListBox.h"

using shelltest::TestView;

namespace {

class ViewColorDlgTest : public shelltest::ShellTest {
protected:
    // The frame is made for theCurrentDoc, so Start has to come first. The view is then found
    // among the frame's children by its type, and the rest of the fixture relies on one being
    // there.
    ViewColorDlgTest() {
        Start();
        CFrameWnd* f = windows.CreateNewFrame(theCurrentDoc, nullptr);
        for (CWnd* child : f->Children())
            if (auto* v = dynamic_cast<TestView*>(child)) view = v;
        windows.InitialUpdateFrame(f, theCurrentDoc, true);
        // Updates recorded while the window opened are dropped, so that Hints() reports only those
        // a test causes.
        view->updates.clear();
    }

    // The script is queued before DoModal because that call returns only once the script has
    // closed the dialog. The result is the id of the closing button, such as IDOK.
    int Run(int viewid, std::function<void(CDialog&)> script) {
        user.RunDialog(IDD_VIEW_COLORS, std::move(script));
        ViewColorDlg dialog(view, viewid, table);
        return dialog.DoModal();
    }

    // Chooses the palette's colour at the index for the selected item.
    static COLORREF Pick(CDialog& d, int index) {
        // The click comes first because it opens the palette that is then picked from. The colour
        // is returned so that a test can compare without knowing palette values.
        d.ClickButton(IDC_VIEW_COLORS_PICKER);
        auto* picker = d.GetDlgItemAs<CColourPicker>(IDC_VIEW_COLORS_PICKER);
        picker->Palette()->Pick(index);
        return CColourPopup::ColourAt(index);
    }

    static void Select(CDialog& d, int index) {
        d.GetDlgItemAs<CListBox>(IDC_VIEW_COLORS_ITEMS)->UserSelect(index);
    }

    std::vector<LPARAM> Hints() const {
        std::vector<LPARAM> out;
        for (const TestView::Update& u : view->updates)
            out.push_back(u.hint);
        return out;
    }

    CQznDocTemplate windows{999, u"test", [] { return static_cast<CFrameWnd*>(new CChildFrame); },
                            [] { return static_cast<CView*>(new TestView); }};
    TestView* view = nullptr;
    ViewColourTable table;
    // Not handed to a dialog, so it keeps the starting colours as a yardstick.
    const ViewColourTable defaults;
};

TEST_F(ViewColorDlgTest, ListsTheItemsOfTheViewsEntry) {
    Run(105, [](CDialog& d) {
        auto* list = d.GetDlgItemAs<CListBox>(IDC_VIEW_COLORS_ITEMS);
        ASSERT_EQ(list->GetCount(), 5);
        EXPECT_EQ(list->GetText(0), u"Background");
        EXPECT_EQ(list->GetText(2), u"Bars");
        EXPECT_EQ(list->GetCurSel(), 0);
        // Row 0 is current from the start, yet Make Default stays disabled until a row is chosen
        // by the user.
        EXPECT_FALSE(d.GetDlgItem(IDC_VIEW_COLORS_MAKE_DEFAULT)->IsWindowEnabled());
        auto* item = d.GetDlgItemAs<CColorStatic>(IDC_VIEW_COLORS_ITEM_SAMPLE);
        EXPECT_EQ(item->GetBkColour(), RGB(239, 255, 241));
        // Make Default only for the background and the text.
        Select(d, 1);
        EXPECT_TRUE(d.GetDlgItem(IDC_VIEW_COLORS_MAKE_DEFAULT)->IsWindowEnabled());
        EXPECT_EQ(item->GetBkColour(), RGB(117, 0, 0));
        EXPECT_EQ(d.GetDlgItemAs<CColourPicker>(IDC_VIEW_COLORS_PICKER)->GetColour(),
                  RGB(117, 0, 0));
        Select(d, 2);
        EXPECT_FALSE(d.GetDlgItem(IDC_VIEW_COLORS_MAKE_DEFAULT)->IsWindowEnabled());
        EXPECT_EQ(item->GetBkColour(), RGB(0, 128, 0));
        // The background sample keeps showing item 0 while the item sample follows the selection.
        EXPECT_EQ(d.GetDlgItemAs<CColorStatic>(IDC_VIEW_COLORS_BACKGROUND_SAMPLE)->GetBkColour(),
                  RGB(239, 255, 241));
        d.ClickButton(IDCANCEL);
    });
}

TEST_F(ViewColorDlgTest, OkStoresTheChosenColourAndMarksTheEntry) {
    COLORREF chosen = 0;
    EXPECT_EQ(Run(105,
                  [&](CDialog& d) {
                      Select(d, 2);
                      chosen = Pick(d, 5);
                      EXPECT_EQ(
                          d.GetDlgItemAs<CColorStatic>(IDC_VIEW_COLORS_ITEM_SAMPLE)->GetBkColour(),
                          chosen);
                      d.ClickButton(IDOK);
                  }),
              IDOK);
    const ViewColours& e = *table.ForView(105);
    EXPECT_EQ(e.colors[2], chosen);
    EXPECT_TRUE(e.modified);
    // Every other entry as it was; the view rebuilt its picture.
    EXPECT_EQ(table.ForView(117)->colors, defaults.ForView(117)->colors);
    EXPECT_FALSE(table.ForView(117)->modified);
    // Exactly one hint: storing on OK rebuilds the view once. The colours live in the table and
    // not in the document, which therefore stays unmodified.
    EXPECT_EQ(Hints(), std::vector<LPARAM>{ViewColorDlg::kRebuildHint});
    EXPECT_FALSE(theCurrentDoc->IsModified());
}

TEST_F(ViewColorDlgTest, CancelAfterPreviewRestoresTheEntry) {
    // A colour other than the default, set without the modified flag, lets the end of the test
    // tell restoring the entry from resetting it to defaults.
    table.ForView(150)->colors[3] = RGB(1, 2, 3);
    const ViewColours before = *table.ForView(150);
    Run(150, [&](CDialog& d) {
        Select(d, 3);
        COLORREF chosen = Pick(d, 9);
        d.ClickButton(IDC_VIEW_COLORS_PREVIEW);
        EXPECT_EQ(table.ForView(150)->colors[3], chosen);
        EXPECT_TRUE(table.ForView(150)->modified);
        // Preview already writes to the table and rebuilds once. Cancel must undo both colour and
        // flag and rebuild again, which makes two hints.
        EXPECT_EQ(Hints().size(), 1u);
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(table.ForView(150)->colors, before.colors);
    EXPECT_FALSE(table.ForView(150)->modified);
    EXPECT_EQ(theDialogResult, 2);
    EXPECT_EQ(Hints().size(), 2u);
}

// With no entry changed, every entry takes the colour and nothing is asked.
TEST_F(ViewColorDlgTest, MakeDefaultWithoutModifiedEntries) {
    COLORREF chosen = 0;
    Run(117, [&](CDialog& d) {
        chosen = Pick(d, 12);
        // Disabled until an item is chosen in the list.
        EXPECT_FALSE(d.ClickButton(IDC_VIEW_COLORS_MAKE_DEFAULT));
        // Row 0 is already current, but choosing it counts as a selection and enables the button.
        Select(d, 0);
        EXPECT_TRUE(d.ClickButton(IDC_VIEW_COLORS_MAKE_DEFAULT));
        d.ClickButton(IDOK);
    });
    for (int i = 0; i < table.size(); ++i)
        EXPECT_EQ(table.vp(i)->colors[0], chosen) << i;
    EXPECT_TRUE(table.ForView(103)->modified);
    // Only the background, item 0, was spread; the text colour at position 1 stays at its default.
    EXPECT_EQ(table.ForView(117)->colors[1], RGB(117, 0, 0));
}

// The question comes once; No keeps the changed entries' colours, Yes changes them too.
TEST_F(ViewColorDlgTest, MakeDefaultWithModifiedEntries) {
    for (int answer : {IDNO, IDYES, IDCANCEL}) {
        // Each round starts from defaults, since the round before has changed and marked entries.
        table.SetDefaults();
        for (int id : {106, 250}) {
            table.ForView(id)->modified = true;
            table.ForView(id)->colors[1] = RGB(5, 5, 5);
        }
        COLORREF chosen = 0;
        user.RunDialog(IDD_VIEW_COLORS,
                       [&](CDialog& d) {
                           Select(d, 1);
                           chosen = Pick(d, 20);
                           d.ClickButton(IDC_VIEW_COLORS_MAKE_DEFAULT);
                           d.ClickButton(IDOK);
                       })
            .ExpectMessageBox(u"Change default for modified preferences also?", answer, u"",
                              MB_YESNOCANCEL);
        // Opened on 122, which is not one of the two marked entries, so the question is about
        // others than the one being edited.
        ViewColorDlg dialog(view, 122, table);
        dialog.DoModal();
        // Cancel counts like No here: 106 and 250 keep RGB(5, 5, 5), while the remaining entries
        // still take the new colour.
        COLORREF modifiedColour = answer == IDYES ? chosen : RGB(5, 5, 5);
        for (int i = 0; i < table.size(); ++i) {
            int id = 100 + i;
            EXPECT_EQ(table.vp(i)->colors[1], id == 106 || id == 250 ? modifiedColour : chosen)
                << id << " answer " << answer;
        }
        EXPECT_TRUE(table.ForView(103)->modified);
        EXPECT_TRUE(table.ForView(122)->modified);
    }
}

} // namespace
