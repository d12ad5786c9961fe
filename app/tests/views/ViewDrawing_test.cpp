// The drawing operations the windows build with, the sort order and the sort dialogs, and the
// report-line emitters.
#include <gtest/gtest.h>

#include "app/resources/ResourceIds.h"
#include "app/tests/views/ReferenceView.h"
#include "app/tests/views/ViewHarness.h"
#include "app/views/LabelBox.h"
#include "app/views/ReportLines.h"
#include "app/views/SortDlg.h"
#include "graphics/pxgiostr.h"
#include "model/core/measure.h"
#include "model/prefs/trade.h"
#include "platform/core/CDialog.h"

namespace {

using namespace viewtest;

// Fixture whose tests start the program with one canvas window and call the drawing operations
// directly on its view. They judge the graphics left in canvas->picture, or the text gathered in a
// strvect, rather than painted output.
class Drawing : public ViewHarness {
protected:
    void SetUp() override {
        Start({{kCanvasTemplate, ViewOf<CanvasView>()}});
        canvas = &Open<CanvasView>(kCanvasTemplate);
    }
    // Gathers texts in picture order from the labels lying directly in p. Other graphics are
    // skipped by the cast, and labels inside a nested picture are not reached.
    std::vector<std::u16string> Texts(pxg::TPicture& p) {
        std::vector<std::u16string> out;
        for (int i = 0; i < p.Count(); ++i)
            if (auto* l = dynamic_cast<pxg::TLabel*>(p.At(i))) out.push_back(l->GetText());
        return out;
    }
    std::vector<std::u16string> Lines(strvect& list) {
        std::vector<std::u16string> out;
        for (int i = 0; i < list.GetItemsInContainer(); ++i)
            out.push_back(list.str(i));
        return out;
    }
    // Points at the view of the window opened in SetUp; the fixture does not delete it.
    CanvasView* canvas = nullptr;
};

TEST_F(Drawing, ATextLabelGoesToTheMainPictureOrOnlyToTheOneGiven) {
    pxg::TPicture other(1);
    canvas->AddTextLabel(1, 2, 20, u"main");
    // The last argument redirects the label. Both pictures are compared as whole lists, so a
    // second copy landing in the wrong one would fail the test.
    canvas->AddTextLabel(1, 2, 20, u"other", nullptr, &other);
    EXPECT_EQ(Texts(*canvas->picture), std::vector<std::u16string>{u"main"});
    EXPECT_EQ(Texts(other), std::vector<std::u16string>{u"other"});
}

TEST_F(Drawing, ThePreferenceSetCaptionFollowsTheCaptionOptions) {
    analysis& a = *theAnalysis;
    a.tset(0)->setname(u"Team");
    a.title = u"Fleet";
    struct Case {
        bool set, title, other;
        std::vector<std::u16string> drawn;
    };
    // The last row fixes the order as well as the content: the set name comes before the title.
    // footother is false in each row, so it is held off whatever the analysis started with.
    const Case cases[] = {
        {true, false, false, {u"Preference Set = Team"}},
        {false, false, false, {}},
        {true, true, false, {u"Preference Set = Team", u"Fleet"}},
    };
    for (const Case& c : cases) {
        a.footset = c.set;
        a.foottitle = c.title;
        a.footother = c.other;
        // Without this, the captions of the round before would still be in the picture and be
        // counted again.
        canvas->FreePictures();
        canvas->AddPrefSetCaption(40, 50);
        EXPECT_EQ(Texts(*canvas->picture), c.drawn);
        strvect list;
        canvas->AddPrefSetCaption(0, 0, &list);
        // The list form opens with an empty line even when no caption option is on, so the second
        // case expects one empty string rather than an empty list.
        std::vector<std::u16string> expected{u""};
        expected.insert(expected.end(), c.drawn.begin(), c.drawn.end());
        EXPECT_EQ(Lines(list), expected);
    }
    a.foottitle = true;
    canvas->FreePictures();
    canvas->AddPrefSetCaption(40, 50);
    // With arguments 40 and 50 the second caption sits at x 50, y 65: the second argument is the
    // left edge, and 65 is the first argument plus one line step of 25.
    EXPECT_EQ(canvas->picture->At(1)->Origin(), pxg::TGPoint(50, 65));
    // The set caption is tied to the preference set it names. Both sides are cast to the same base
    // so that the pointers compared are of one type.
    EXPECT_EQ(static_cast<namedclass*>(canvas->picture->At(0)->modelObject),
              static_cast<namedclass*>(a.tset(0)));
}

TEST_F(Drawing, AnAnonymousGroupSetShowsConsensusOrAverage) {
    analysis& a = *theAnalysis;
    a.group = true;
    a.tset(0)->setname(u"Panel");
    a.tset(0)->grpkind = 2;
    // curmem alone decides the suffix here: 0 gives Consensus and 3 gives Average. Because
    // std::pair decays the literals to pointers, both pairs have one type although the strings
    // differ in length.
    for (auto [member, text] : {std::pair{0, u"Preference Set = Panel-Consensus"},
                                std::pair{3, u"Preference Set = Panel-Average"}}) {
        a.tset(0)->curmem = member;
        canvas->FreePictures();
        canvas->AddPrefSetCaption(0, 0);
        EXPECT_EQ(Texts(*canvas->picture).front(), text);
    }
    a.group = false;
    a.tset(0)->grpkind = 0;
    a.tset(0)->curmem = 0;
}

TEST_F(Drawing, LabelListsOfTwoLabelMeasuresStepDownTheirLines) {
    analysis& a = *theAnalysis;
    measure* second = makemeasure(a.nummeas(), &a, a.g(0));
    a.addmeas(second);
    strvect three, two;
    for (const char16_t* t : {u"Low", u"Mid", u"High"})
        three.add(t);
    for (const char16_t* t : {u"No", u"Yes"})
        two.add(t);
    a.m(0)->setlabels(&three);
    second->setlabels(&two);
    trade t(&a);
    t.mem1 = a.m(0);
    t.mem2 = second;
    canvas->DrawLabelList(100, 10, &t);
    std::vector<int> ys;
    for (int i = 0; i < canvas->picture->Count(); ++i)
        ys.push_back(canvas->picture->At(i)->Origin().y);
    // Each measure's block starts 35 below the previous position and then steps by 25: 100 + 35 =
    // 135, then 160, 185 and 210 for three labels; 210 + 35 = 245, then 270 and 295 for two. Each
    // block has one line ahead of its labels, hence seven items, and "1. Low" is at index 1.
    EXPECT_EQ(ys, (std::vector<int>{135, 160, 185, 210, 245, 270, 295}));
    EXPECT_EQ(Texts(*canvas->picture)[1], u"1. Low");
    // The view remembers the measure drawn last, not the first.
    EXPECT_EQ(canvas->shownMeasure, second);
}

TEST_F(Drawing, SortOrdersAreStableInBothDirections) {
    analysis& a = *theAnalysis;
    a.a(0)->setname(u"b");
    for (const char16_t* name : {u"a", u"b"}) {
        alter* x = makealter(a.numalts(), &a);
        x->setname(name);
        a.addalt(x);
    }
    a.a(0)->setid(u"10");
    a.a(1)->setid(u"9");
    a.a(2)->setid(u"2");
    struct Case {
        int key, direction;
        std::vector<int> order;
    };
    // The names are b, a, b. Descending gives 0, 2, 1, keeping the equal names 0 and 2 in their
    // original order, where reversing the ascending result would give 2, 0, 1. The ids compare as
    // text, so "10" comes before "2" and "2" before "9".
    const Case cases[] = {{IDC_SORT_NAME, IDC_SORT_ASCENDING, {1, 0, 2}},
                          {IDC_SORT_NAME, IDC_SORT_DESCENDING, {0, 2, 1}},
                          {IDC_SORT_ID, IDC_SORT_ASCENDING, {0, 2, 1}},
                          {IDC_SORT_ROWS_NOMINAL, IDC_SORT_ROWS_DESCENDING, {2, 1, 0}}};
    for (const Case& c : cases) {
        // The caller owns the returned order. Its entries are positions in the unsorted list, and
        // the list itself is not rearranged.
        std::unique_ptr<qzint> order(canvas->MakeSortOrder(c.key, c.direction, &a.alts));
        std::vector<int> got;
        for (int i = 0; i < order->GetItemsInContainer(); ++i)
            got.push_back(order->i(i));
        EXPECT_EQ(got, c.order) << c.key << " " << c.direction;
    }
    // An empty list yields an empty order, not a null pointer, so callers can ask for its length
    // at once.
    namedarr empty;
    std::unique_ptr<qzint> none(canvas->MakeSortOrder(IDC_SORT_NAME, IDC_SORT_ASCENDING, &empty));
    EXPECT_EQ(none->GetItemsInContainer(), 0);
}

TEST_F(Drawing, ReportLinesDrawIndentedOrCollectText) {
    // When drawing, the return value is the y for the next line, 100 + 25. When collecting into a
    // list nothing is drawn, so the y comes back unchanged at 100.
    EXPECT_EQ(AddReportLine(u"x", 100, 2, nullptr, *canvas), 125);
    EXPECT_EQ(canvas->picture->Last()->Origin(), pxg::TGPoint(150, 100));
    strvect list;
    EXPECT_EQ(AddReportLine(u"x", 100, 3, &list, *canvas, nullptr, u">"), 100);
    EXPECT_EQ(Lines(list), std::vector<std::u16string>{u">\tx"});
    std::u16string row = u"ab";
    // The limit of 6 leaves five characters in the row: the two already there, a tab and "cd". The
    // rest of the text is dropped.
    AddReportLineToBuffer(u"cdef", 0, 1, true, row, 6, *canvas);
    EXPECT_EQ(row, u"ab\tcd");
}

TEST_F(Drawing, ABoxLabelCopiesAndStreamsWithItsBoxAndFormat) {
    LabelBox* box = canvas->AddLabelBox(5, 6, 70, 80, 18, u"Budget", 17, theAnalysis->a(0));
    EXPECT_EQ(box->GetTextPen()->GetHeight(), 18);
    std::unique_ptr<LabelBox> copy(box->Copy());
    EXPECT_EQ(std::u16string(copy->GetText()), u"Budget");
    EXPECT_EQ(copy->left, 5);
    EXPECT_EQ(copy->bottom, 80);
    EXPECT_EQ(copy->format, 17);
    // The copy keeps the text, box and format but loses the link to the alternative that the
    // original was given.
    EXPECT_EQ(copy->modelObject, nullptr);
    pxg::pxgbuf buffer;
    pxg::pxgiostr stream(&buffer);
    canvas->picture->write(stream);
    pxg::TPicture read(1);
    read.read(stream);
    ASSERT_EQ(read.Count(), 1);
    // The cast shows that reading rebuilt the derived class; a plain label would have lost the box
    // and format checked below.
    auto* back = dynamic_cast<LabelBox*>(read.At(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->right, 70);
    EXPECT_EQ(back->format, 17);
}

// ---- sort dialogs ----

TEST_F(Drawing, TheTwoKeyDialogNamesItsListsAndFallsBackToName) {
    // The headings are built from the analysis's vocabulary, so changing this word must change the
    // upper heading to "Sort Options".
    theAnalysis->words[static_cast<int>(vocab::alternative)] = u"Option";
    // 99 matches no button of the upper list, so the dialog opens with none checked there, and OK
    // then settles on sorting by name. The lower list's valid key and direction pass through
    // unchanged.
    SortBothDlg dialog(canvas, u"", 99, IDC_SORT_ASCENDING, IDC_SORT_ROWS_VALUE,
                       IDC_SORT_ROWS_DESCENDING, true, 260, 259);
    // The script is handed over before DoModal, because DoModal returns only once the dialog has
    // been closed.
    user.RunDialog(SortBothDlg::templateId, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_SORT_UPPER_HEADING), u"Sort Options");
        EXPECT_EQ(d.GetDlgItemText(IDC_SORT_LOWER_HEADING), u"Sort Goals");
        EXPECT_EQ(d.GetCheckedRadioButton(IDC_SORT_NAME, IDC_SORT_NOMINAL), 0);
        d.ClickButton(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.key1, IDC_SORT_NAME);
    EXPECT_EQ(dialog.key2, IDC_SORT_ROWS_VALUE);
    EXPECT_EQ(dialog.direction2, IDC_SORT_ROWS_DESCENDING);
    EXPECT_EQ(theAnalysis->msortkey, IDC_SORT_NAME);
    EXPECT_EQ(theAnalysis->asortkey, IDC_SORT_ROWS_VALUE);
}

TEST_F(Drawing, TheOneKeyDialogStoresOnlyForItsListKinds) {
    struct Case {
        int kind;
        int msort, asort;
    };
    // Kind -1 stores the chosen key in msortkey and kind -2 stores it in asortkey. Kind 1 leaves
    // both alone, although the dialog is still accepted with OK.
    for (Case c :
         {Case{1, IDC_SORT_NAME, IDC_SORT_ROWS_NAME}, Case{-2, IDC_SORT_NAME, IDC_SORT_VALUE},
          Case{-1, IDC_SORT_VALUE, IDC_SORT_ROWS_NAME}}) {
        // Both keys are reset each round; otherwise the value stored for kind -2 would still be in
        // asortkey when kind -1 is checked.
        theAnalysis->msortkey = IDC_SORT_NAME;
        theAnalysis->asortkey = IDC_SORT_ROWS_NAME;
        SortDlg dialog(canvas, u"", IDC_SORT_VALUE, IDC_SORT_ASCENDING, c.kind, true, 0);
        user.RunDialog(SortDlg::templateId, [](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), u"Select a Sort Method");
            d.ClickButton(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(theAnalysis->msortkey, c.msort) << c.kind;
        EXPECT_EQ(theAnalysis->asortkey, c.asort) << c.kind;
    }
}

} // namespace
