// The SMARTER rank window: the grid of members, its row commands and the weights.
#include "app/assess/SmarterAss.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "app/assess/GroupQuestions.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "base/parse.h"
#include "graphics/TGPoint.h"
#include "graphics/TPicture.h"
#include "model/core/goal.h"
#include "model/core/member.h"
#include "model/core/nvect.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/core/strvect.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CBitmapButton.h"
#include "platform/core/CButton.h"
#include "platform/core/CDC.h"
#include "platform/core/Services.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kImprovedText = RGB(0, 175, 0);
constexpr COLORREF kPlainText = RGB(255, 0, 0);
constexpr COLORREF kSmarterAssGrey = RGB(180, 180, 180);
constexpr int kPixelsPerInch = 96;
// The grid's frame, each side, in pixels.
constexpr int kGridBorder = 2;
// The grid's left edge in the drawing, and where the arrows right of it stand when the grid
// leaves them room; their width, and the room between them and the grid.
constexpr int kGridLeft = 100;
constexpr int kArrowsX = 720;
constexpr int kArrowsWide = 65;
constexpr int kArrowsGap = 20;

// The fraction of a pixel is cut off: 0.2 inches is 19.2 and gives 19.
int Inches(double inches) {
    return static_cast<int>(inches * kPixelsPerInch);
}

} // namespace

SmarterAss::SmarterAss() {
    viewId = IDR_SMARTER_ASSESSMENT;
}

SmarterAss::~SmarterAss() = default;

const CommandMap& SmarterAss::GetCommandMap() const {
    using M = CommandMap;
    using V = SmarterAss;
    // The zoom commands are bound here to the grid's own zoom. Which row buttons can be pressed is
    // decided in EnableRowButtons, from the selected row.
    static const M map(DirectAssWin::GetCommandMap(),
                       {
                           M::On(kImprove, &V::OnImprove),
                           M::On(kUnimprove, &V::OnUnimprove),
                           M::On(kStartOver, &V::OnStartOver),
                           M::On(kUp, &V::OnUp),
                           M::On(kDown, &V::OnDown),
                           M::On(kTie, &V::OnTie),
                           M::On(kZeroWeight, &V::OnZeroWeight),
                           M::On(ID_ZOOM, &V::OnZoomGrid),
                           M::On(ID_ZOOM_IN, &V::OnZoomGridIn),
                           M::On(ID_ZOOM_OUT, &V::OnZoomGridOut),
                           M::OnUpdate(ID_SORT, &V::OnUpdateSort),
                           M::OnUpdate(kImprove, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(kUnimprove, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(kStartOver, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(kUp, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(kDown, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(kTie, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(kZeroWeight, &V::OnUpdateAlwaysOn),
                       });
    return map;
}

int SmarterAss::OnCreate(CREATESTRUCT* cs) {
    if (DirectAssWin::OnCreate(cs) != 0) return -1;
    // The rectangle is a placeholder; PositionControls moves the grid to its real place once there
    // is a device context to convert with.
    grid.CreateGrid(WS_BORDER | WS_CLIPSIBLINGS, CRect(100, 100, 500, 500), this,
                    MyCug::kControlId);
    return 0;
}

// Works on a duplicate of the stored ranks, so the row commands change the window's copy and the
// method keeps its own until StoreMethodData. If the assessed function is not a smartermuf, the
// cast gives null and the window starts with no ranks and a minimum weight of 0.
void SmarterAss::InitMethod() {
    smarter = dynamic_cast<smartermuf*>(assessedMuf);
    minWeight = smarter ? smarter->minweight : 0.0;
    ranks.reset(smarter ? smarter->ranks.dup() : new nvect);
    gridZoom = 100;
    ranks->setnum(CurrentSlot(), respcode::select);
    valueColumnX = 650;
}

// ---- picture ----

void SmarterAss::AddInstructions() {
    AddInstruction(400, 25, 30,
                   base::format(u"Please order the members of %s", assessedMuf->mgoal->name()));
    AddInstruction(400, 60, 20,
                   u"Members start at their worst level.  Improve the most important members "
                   u"first");
    AddInstruction(400, 90, 20, u"Ties and zero importance are allowed.");
}

void SmarterAss::AddValueHeading(int y, int x) {
    AddInstruction(x, y, 20, u"Importance");
    AddInstruction(x, y + 22, 20, u"Order");
    AddInstruction(x, y + 44, 20, u"(1 = most)");
}

bool SmarterAss::RankIsGroup(int row) const {
    const int k = MemberOfRow(row);
    return k >= 0 && ranks->isgrp(k);
}

// The cell is more than display: OrderNumber reads the number back from this text, and Renumber
// and CollectValues rely on it. The number therefore has to come first, with the group mark after
// it.
void SmarterAss::WriteOrderCell(int row) {
    const int k = MemberOfRow(row);
    if (k < 0) return;
    std::u16string text = base::format(u"%g", ranks->d(k));
    if (ranks->isgrp(k)) text += u" (G)";
    grid.SetCellText(-1, row, text);
}

void SmarterAss::BuildPicture() {
    if (!assessedMuf || stored || !ranks) return;
    FreePictures();
    // The rows are about to be sorted anew, so the old selection is forgotten; otherwise SelectRow
    // at the end would first restyle a row that now holds another member.
    selectedRow = -1;
    AddInstructions();
    doneButton = AddTextButton(0, 300, 125, 70, 40, kDone, u"Done", 0, true);
    cancelButton = AddTextButton(0, 425, 125, 70, 40, kCancel, u"Cancel", 0, true);
    AddTextButton(0, 300, 550, 100, 40, kImprove, u"Improve", 0, true);
    AddTextButton(0, 425, 550, 100, 40, kUnimprove, u"Unimprove", 0, true);
    AddTextButton(0, 225, 610, 110, 40, kTie, u"Tie with above", 0, true);
    AddTextButton(0, 355, 610, 110, 40, kZeroWeight, u"Zero Weight", 0, true);
    AddTextButton(0, 485, 610, 110, 40, kStartOver, u"Start Over", 0, true);
    AddBitmapButton(0, kArrowsX, 230, kArrowsWide, 60, kUp, u"Up")
        ->LoadBitmaps(IDB_UPARROWU, IDB_UPARROWD);
    AddBitmapButton(0, kArrowsX, 300, kArrowsWide, 60, kDown, u"Down")
        ->LoadBitmaps(IDB_DOWNARROWU, IDB_DOWNARROWD);
    AddTextLabel(750, 600, 20, u" ");
    n = assessedMuf->members.GetItemsInContainer();
    // Ascending order numbers, members without importance last, ties in member order.
    std::vector<int> order(n);
    for (int k = 0; k < n; ++k)
        order[k] = k;
    // Order numbers 2, 0, 1, 1 for members 0 to 3 give the rows 2, 3, 0, 1: the tied members keep
    // their order and the zero goes last, although it is the smallest number.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const double ra = ranks->d(a), rb = ranks->d(b);
        if ((ra > 0) != (rb > 0)) return ra > 0;
        return ra < rb;
    });
    // Rows and members are numbered separately. Ranks and weights are kept by member, marks by
    // row, and rowOrder holds the member in each row, so moving a row changes this list and not
    // the member's index.
    rowOrder = std::make_unique<qzint>();
    for (int k : order)
        rowOrder->add(k);
    if (!grid.GetSafeHwnd()) return;
    grid::GridCell cell = grid.GetGridDefault();
    cell.SetReadOnly(true);
    grid.SetGridDefault(cell);
    // One row more than there are members: row n holds the minimum weight, and a click on it opens
    // the input for it.
    grid.SetNumberRows(n + 1);
    grid.SetNumberCols(4);
    // Done on the first build alone, so that later ones, as after Start Over, keep the column
    // widths and the zoom the grid has by then.
    if (!sizesSet) {
        grid.SetColWidth(-1, Inches(0.4));
        grid.SetColWidth(0, Inches(1.5));
        grid.SetColWidth(1, Inches(1));
        grid.SetColWidth(2, Inches(1));
        grid.SetColWidth(3, Inches(0.75));
        for (int r = -1; r <= n; ++r)
            grid.SetRowHeight(r, Inches(0.2));
        grid.SetDefaultFontSize(u"Arial", 14, gridZoom);
        marks.assign(static_cast<std::size_t>(n), RowMarks{});
        sizesSet = true;
    }
    if (orderColumnWidth > 0) { // back from the weights of Done (Redo)
        grid.SetColWidth(-1, orderColumnWidth);
        orderColumnWidth = 0;
    }
    marks.resize(static_cast<std::size_t>(n));
    for (RowMarks& m : marks)
        m.improved = m.enlarged = false;
    grid.SetCellText(-1, -1, u"Order");
    grid.SetCellText(0, -1, u"Name");
    grid.SetCellText(1, -1, u"Least Preferred");
    grid.SetCellText(2, -1, u"Most Preferred");
    grid.SetCellText(3, -1, u"Units");
    tradeset* set = theAnalysis->curtrades();
    const int columns[] = {50, 150, 450, 600, 750};
    const char16_t* headings[] = {u"Order", u"Name", u"Least Preferred", u"Most Preferred",
                                  u"Units"};
    // The table is also written as labels into auxiliary, with a line to fill in where the grid
    // shows the order number.
    for (int c = 0; c < 5; ++c)
        AddTextLabel(columns[c], 150, 20, headings[c], nullptr, auxiliary.get());
    int y = 200;
    for (int r = 0; r < n; ++r, y += 50) {
        member* m = assessedMuf->members.mem(MemberOfRow(r));
        const std::u16string texts[] = {std::u16string(m->longname()),
                                        TakeText(m->upref(0, set)), TakeText(m->upref(1, set)),
                                        std::u16string(m->getunits())};
        AddTextLabel(50, y, 20, u"________", nullptr, auxiliary.get());
        for (int c = 0; c < 4; ++c) {
            grid.SetCellText(c, r, texts[c]);
            AddTextLabel(columns[c + 1], y, 20, texts[c], nullptr, auxiliary.get());
        }
        // The order number goes in before ShowRow, which fits the row's height to the texts it
        // finds.
        WriteOrderCell(r);
        ShowRow(r, false);
    }
    grid.SetCellText(-1, n, base::format(u"%g", minWeight));
    grid.SetCellText(0, n, u"Minimum Weight (click here to change)");
    grid.FitToText(-1, 3, -1, -1);
    grid.FitToText(-1, 3, n, n);
    // Each row's height again now that every column has its width: a text wrapped in a column
    // that grew afterwards would leave its row lines too high.
    for (int r = 0; r < n; ++r)
        ShowRow(r, false);
    // Comes after the heights are settled, since the selected row is then made larger than the
    // others.
    SelectRow(0);
    // The drawing reaches past the arrows, so that scrolling brings them into sight.
    CDC mapped(platform::Windows().MemoryDevice(nullptr));
    PrepareZoomMapping(mapped);
    AddTextLabel(ArrowsX(mapped) + kArrowsWide + kArrowsGap, 600, 20, u" ");
    ShiftControls();
    grid.RedrawAll();
}

// The grid's columns are sized in pixels, the drawing in its own units: the grid is as wide as
// its columns and a scroll bar need (never narrower than its place in the drawing), so that
// no column hides behind the bar, and the arrows stand right of it.
void SmarterAss::PositionControls(CDC* dc) {
    if (dc && grid.GetSafeHwnd()) {
        CRect r(kGridLeft + horizontalShift, 180, 700 + horizontalShift, 505);
        // The place is converted to pixels first and widened afterwards, because the columns are
        // measured in pixels. Normalizing puts left before right and top before bottom, which the
        // mapping may have turned round.
        dc->LPtoDP(&r);
        r.NormalizeRect();
        r.right = std::max(r.right, r.left + GridPixels());
        grid.MoveWindow(r, true);
        PlaceArrows(*dc);
    }
    // Runs last, so that the arrows' new positions are already in buttonPositions when the base
    // goes on with the controls.
    DirectAssWin::PositionControls(dc);
}

// Changes the recorded x of the two arrows and leaves their y. It relies on buttonPositions having
// its entries in the same order as buttons.
void SmarterAss::PlaceArrows(CDC& dc) {
    const int arrowsX = ArrowsX(dc);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->GetDlgCtrlID() == kUp || buttons[i]->GetDlgCtrlID() == kDown)
            buttonPositions[i].x = arrowsX;
}

// Counts the order column, which is -1, and the four text columns. The first widths of 38, 144,
// 96, 96 and 72 add up to 446; a scroll bar of 17 and two borders of 2 make 467.
int SmarterAss::GridPixels() const {
    int columns = GetSystemMetrics(SM_CXVSCROLL) + 2 * kGridBorder;
    for (int c = -1; c < 4; ++c)
        columns += grid.GetColWidth(c);
    return columns;
}

int SmarterAss::ArrowsX(CDC& dc) const {
    CSize wide(GridPixels(), 0);
    dc.DPtoLP(&wide);
    // A grid 467 units wide would put the arrows at 587, so they stay at 720; one of 700 units
    // moves them to 820.
    return std::max(kArrowsX, kGridLeft + std::abs(static_cast<int>(wide.cx)) + kArrowsGap);
}

// The units are one line each: wrapped, a row stands two or three lines high.
void SmarterAss::FitUnitsColumn() {
    // The column is only widened here: a width that already exceeds the longest unit is kept.
    grid.SetColWidth(3, std::max(grid.GetColWidth(3), static_cast<int>(grid.MeasureColumn(3).cx)));
}

// ---- rows ----

void SmarterAss::ShowRow(int row, bool selected) {
    // Row -1 and the minimum weight's row n are passed over, since neither has an entry in marks.
    if (row < 0 || row >= n) return;
    RowMarks& m = marks[static_cast<std::size_t>(row)];
    const COLORREF text = m.improved ? kImprovedText : kPlainText;
    for (int c = 0; c < 4; ++c)
        grid.SetCellColors(c, row, kWhite, text);
    // Greys the level the member is not at: the least preferred one once it is improved, the most
    // preferred one before. It has to follow the loop, which colours all four cells alike.
    grid.SetCellColors(m.improved ? 1 : 2, row, kWhite, kSmarterAssGrey);
    SetRowFont(row, selected);
    // The height comes from the zoomed default each time, not from the row's last one, so
    // selecting and leaving a row gives back the height it had; a text in the larger font
    // takes the room it needs.
    const int height = Inches(0.2) * gridZoom / 100;
    grid.SetRowHeight(row, selected ? height * 5 / 4 : height);
    m.enlarged = selected;
    // The units column is widened before the row is fitted, because its width decides how many
    // lines the text takes.
    FitUnitsColumn();
    grid.FitToText(-1, 3, row, row);
}

void SmarterAss::SetRowFont(int row, bool selected) {
    for (int c = -1; c < 4; ++c)
        grid.SetCellFont(c, row, u"Arial", selected ? 18 : 14, gridZoom, false);
}

// Depends on the selected row, its marks and the number in its order cell, so it has to run after
// any of these change. With no member row selected the buttons stay as they are.
void SmarterAss::EnableRowButtons() {
    const int r = selectedRow;
    if (r < 0 || r >= n) return;
    const RowMarks& m = marks[static_cast<std::size_t>(r)];
    const bool numbered = OrderNumber(r) != 0;
    auto enable = [this](int id, bool on) {
        for (auto& b : buttons)
            if (b->GetDlgCtrlID() == id) b->EnableWindow(on);
    };
    enable(kImprove, !m.improved);
    enable(kUnimprove, m.improved);
    enable(kZeroWeight, numbered);
    enable(kTie, r > 0 && numbered);
    enable(kUp, r > 0);
    // The test for the last row comes first and keeps r + 1 inside marks. A member is not offered
    // a move down past one given zero weight.
    enable(kDown, r < n - 1 && !marks[static_cast<std::size_t>(r + 1)].zero);
}

void SmarterAss::SelectRow(int row) {
    // Ignoring rows outside the members lets the arrow keys call this with the row above the first
    // or below the last; the selection then stays put.
    if (row < 0 || row >= n) return;
    if (selectedRow >= 0 && selectedRow != row) ShowRow(selectedRow, false);
    selectedRow = row;
    ShowRow(row, true);
    EnableRowButtons();
    grid.RedrawAll();
}

double SmarterAss::OrderNumber(int row) const {
    return base::parseDouble(grid.CellText(-1, row));
}

// Works out the numbers from row positions and marks. If the third of four rows is tied, they
// become 1, 2, 2, 4: the row after a tie takes its position, not the next number. It must go from
// the top down, as a tied row reads the cell above, which has just been rewritten. The zero mark
// overrides a tie, and group ranks are left alone.
void SmarterAss::Renumber() {
    for (int p = 0; p < n; ++p) {
        const RowMarks& m = marks[static_cast<std::size_t>(p)];
        double v = p + 1;
        if (p > 0 && m.tied) v = OrderNumber(p - 1);
        if (m.zero) v = 0;
        if (!RankIsGroup(p)) ranks->set(v, MemberOfRow(p));
        WriteOrderCell(p);
    }
}

// The target is the row to insert before, counted while the moving row is still in place; n means
// the end. Row 1 with target 4 therefore ends in row 3, while a move up ends at the target itself.
// Texts, heights, members and marks travel together, and the moved row becomes the selected one.
void SmarterAss::MoveRow(int row, int target) {
    if (row < 0 || row >= n || target < 0 || target > n || target == row) return;
    RowMarks& moving = marks[static_cast<std::size_t>(row)];
    // A tie refers to the row above, which will be a different one after the move. Likewise a
    // member moved up no longer counts as having zero weight.
    moving.tied = false;
    const bool down = target > row;
    if (!down) moving.zero = false;
    const int dest = down ? target - 1 : target;
    if (dest == row) return;
    struct Line {
        std::u16string texts[4];
        int height;
        int member;
        RowMarks marks;
    };
    // The lines are copied out before any is written back, since each row's new contents come from
    // another row of the same stretch. The order cell is not taken along; Renumber writes it for
    // the new position.
    auto take = [this](int r) {
        Line l;
        for (int c = 0; c < 4; ++c)
            l.texts[c] = std::u16string(grid.CellText(c, r));
        l.height = grid.GetRowHeight(r);
        l.member = rowOrder->i(r);
        l.marks = marks[static_cast<std::size_t>(r)];
        return l;
    };
    const int low = std::min(row, dest), high = std::max(row, dest);
    std::vector<Line> lines;
    for (int r = low; r <= high; ++r)
        lines.push_back(take(r));
    // For rows A, B, C, moving A down gives B, C, A. Rotating through the reverse iterators does
    // the opposite for a move up: C, A, B.
    if (down)
        std::rotate(lines.begin(), lines.begin() + 1, lines.end());
    else
        std::rotate(lines.rbegin(), lines.rbegin() + 1, lines.rend());
    for (int r = low; r <= high; ++r) {
        const Line& l = lines[static_cast<std::size_t>(r - low)];
        for (int c = 0; c < 4; ++c)
            grid.SetCellText(c, r, l.texts[c]);
        grid.SetRowHeight(r, l.height);
        rowOrder->set(l.member, r);
        marks[static_cast<std::size_t>(r)] = l.marks;
    }
    // Colours and fonts belong to the grid's cells and were not moved, so each row in the stretch
    // is styled again from the marks it now has.
    for (int r = low; r <= high; ++r)
        ShowRow(r, false);
    selectedRow = -1;
    // Renumbering comes before the selection, because SelectRow enables the buttons from the
    // number in the order cell.
    Renumber();
    SelectRow(dest);
}

int SmarterAss::FirstUnimproved() const {
    for (int r = 0; r < n; ++r)
        if (!marks[static_cast<std::size_t>(r)].improved) return r;
    // When all are improved the last row is given, not a value for none; with no members this is
    // -1.
    return n - 1;
}

// The row commands call this before they change a rank, because Renumber skips group ranks and
// would leave them out of step with the rows. Without group ranks it returns true at once. On OK
// each group rank is replaced by a plain number holding its slot 0 value, and the cells are
// rewritten to lose their group mark.
bool SmarterAss::ConfirmDropGroupInfo() {
    bool any = false;
    for (int k = 0; k < ranks->GetItemsInContainer(); ++k)
        any = any || ranks->isgrp(k);
    if (!any) return true;
    if (ConfirmBox(u"Group information will be deleted.  Click OK to delete") != IDOK)
        return false;
    for (int k = 0; k < ranks->GetItemsInContainer(); ++k)
        if (ranks->isgrp(k)) ranks->set(makenumber(ranks->n(k)->v(0)), k);
    for (int r = 0; r < n; ++r)
        WriteOrderCell(r);
    return true;
}

// ---- row commands ----

void SmarterAss::OnImprove() {
    const int r = selectedRow;
    if (review || r < 0 || marks[static_cast<std::size_t>(r)].improved) return;
    if (!ConfirmDropGroupInfo()) return;
    for (int row = 0; row < n; ++row)
        WriteOrderCell(row);
    const int first = FirstUnimproved();
    int at = r;
    // The member joins the end of the improved rows: with rows 0 and 1 improved, improving row 4
    // moves it to row 2. The mark is set after the move, at the row where the member landed.
    if (first < r) {
        MoveRow(r, first);
        at = first;
    }
    marks[static_cast<std::size_t>(at)].improved = true;
    selectedRow = -1;
    SelectRow(at);
}

void SmarterAss::OnUnimprove() {
    const int r = selectedRow;
    if (review || r < 0 || !marks[static_cast<std::size_t>(r)].improved) return;
    if (!ConfirmDropGroupInfo()) return;
    int at = r;
    if (r != n - 1) {
        // The member goes to the boundary: with rows 0 to 3 improved, row 1 is inserted before row
        // 4, lands in row 3 and becomes the first one not improved.
        const int target = FirstUnimproved() == r ? n - 1 : FirstUnimproved();
        MoveRow(r, target);
        // Read back from MoveRow, because a move down lands one row above its target.
        at = selectedRow;
    }
    marks[static_cast<std::size_t>(at)].improved = false;
    selectedRow = -1;
    SelectRow(at);
}

namespace {

std::u16string RowName(muf* m, int member) {
    return m->members.mem(member)->name();
}

} // namespace

void SmarterAss::OnUp() {
    const int r = selectedRow;
    if (review || r < 0 || !ConfirmDropGroupInfo()) return;
    RowMarks& m = marks[static_cast<std::size_t>(r)];
    const std::u16string ask =
        u"Improve " + RowName(assessedMuf, MemberOfRow(r)) + u" to its most preferred level?";
    // The top row has nowhere to go, so Up offers to improve the member in place, and its look and
    // buttons are refreshed here since no move does it.
    if (r == 0) {
        if (!m.improved && AskYesNoCancel(ask) == IDYES) m.improved = true;
        ShowRow(r, true);
        EnableRowButtons();
        return;
    }
    // Passing an improved member while not improved would mix the two kinds of rows, so the member
    // has to be improved first; any answer but Yes drops the move. The mark is set before MoveRow,
    // which carries it along.
    if (!m.improved && marks[static_cast<std::size_t>(r - 1)].improved) {
        if (AskYesNoCancel(ask) != IDYES) return;
        m.improved = true;
    }
    MoveRow(r, r - 1);
}

void SmarterAss::OnDown() {
    const int r = selectedRow;
    if (review || r < 0 || !ConfirmDropGroupInfo()) return;
    RowMarks& m = marks[static_cast<std::size_t>(r)];
    const std::u16string ask = u"Unimprove " + RowName(assessedMuf, MemberOfRow(r)) +
                               u" to its least preferred level?";
    if (r == n - 1) {
        if (m.improved && AskYesNoCancel(ask) == IDYES) m.improved = false;
        ShowRow(r, true);
        EnableRowButtons();
        return;
    }
    if (m.improved && !marks[static_cast<std::size_t>(r + 1)].improved) {
        if (AskYesNoCancel(ask) != IDYES) return;
        m.improved = false;
    }
    // Two rows further on, since the target counts the row being moved: from row 1 the target is 3
    // and the member lands in row 2. A target of r + 1 would leave it in place.
    MoveRow(r, r + 2);
}

void SmarterAss::OnTie() {
    const int r = selectedRow;
    if (review || r <= 0 || !ConfirmDropGroupInfo()) return;
    // Pressing the button again undoes the tie. The mark is kept rather than a number, so each
    // Renumber works the tie out afresh from the row above.
    marks[static_cast<std::size_t>(r)].tied = !marks[static_cast<std::size_t>(r)].tied;
    Renumber();
    EnableRowButtons();
}

// The member loses its improved level and goes to the end. The zero mark is set on the last row
// after the move, because that is where the member is by then.
void SmarterAss::OnZeroWeight() {
    const int r = selectedRow;
    if (review || r < 0 || !ConfirmDropGroupInfo()) return;
    marks[static_cast<std::size_t>(r)].improved = false;
    if (r != n - 1) MoveRow(r, n);
    const int last = n - 1;
    if (!RankIsGroup(last)) ranks->set(0.0, MemberOfRow(last));
    marks[static_cast<std::size_t>(last)].zero = true;
    Renumber();
    selectedRow = -1;
    SelectRow(last);
}

void SmarterAss::OnStartOver() {
    if (review || !ConfirmDropGroupInfo()) return;
    // Starts from the method's stored order numbers again, not from an unranked list; BuildPicture
    // then sorts the rows by them.
    ranks.reset(smarter ? smarter->ranks.dup() : new nvect);
    ranks->setnum(CurrentSlot(), respcode::select);
    BuildPicture();
    Invalidate(true);
}

void SmarterAss::OnKeyDown(int key, int repeat, unsigned flags) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Plain arrows move the selection, and with Ctrl they move the member itself. During the
    // review the keys go to the base class instead.
    if (!review && (key == VK_UP || key == VK_DOWN)) {
        if (ctrl)
            key == VK_UP ? OnUp() : OnDown();
        else
            SelectRow(selectedRow + (key == VK_UP ? -1 : 1));
        return;
    }
    DirectAssWin::OnKeyDown(key, repeat, flags);
}

// ---- clicks and the minimum weight ----

bool SmarterAss::SetMinimumWeight(std::u16string_view text) {
    const double limit = n > 0 ? 1.0 / n : 0.0;
    const double w = ParseNumberOrKeep(text, minWeight);
    if (w < 0 || w >= limit) {
        ShowError(base::format(u"Weight must be between 0.0 and %g", limit));
        return false;
    }
    minWeight = w;
    grid.SetCellText(-1, n, base::format(u"%g", minWeight));
    return true;
}

void SmarterAss::OnGridLeftClick(int, int row, bool down, const CRect&, CPoint, bool) {
    if (review || !down) return;
    if (row != selectedRow && selectedRow >= 0) ShowRow(selectedRow, false);
    if (row == n) {
        std::u16string text = base::format(u"%g", minWeight).substr(0, 79);
        CInputDlg input(this, u"Enter Minimum Weight",
                        base::format(u"Enter a minimum weight between 0.0 and %g",
                                     n > 0 ? 1.0 / n : 0.0),
                        text, 80, true);
        // A weight left as the box showed it stays exactly: the box shows it rounded.
        if (input.DoModal() == IDOK && input.Edited()) SetMinimumWeight(text);
        // The selected row was shown as left when the click fell on the weight's row, so it gets
        // its larger look back whether or not the weight was changed.
        if (selectedRow >= 0) ShowRow(selectedRow, true);
        return;
    }
    // The earlier row has been restyled above already, so SelectRow has nothing to leave. A click
    // on the headings, row -1, selects the first member.
    selectedRow = -1;
    SelectRow(std::max(row, 0));
}

// ---- zoom (the grid only) ----

void SmarterAss::ZoomGrid(int newZoom) {
    // Taken before gridZoom is overwritten: going from 100 to 150 rescales the sizes by 1.5.
    const double ratio = static_cast<double>(newZoom) / gridZoom;
    gridZoom = newZoom;
    // The fonts first, so that what the rescaled sizes are fitted to is what will be drawn.
    SetZoomedFonts();
    grid.Rescale(ratio);
    // A member row's height comes from the zoomed default, as a selection gives it.
    for (int r = 0; r < n; ++r)
        ShowRow(r, r == selectedRow);
    PlaceZoomedGrid();
}

// 100 zoomed in is 120, and 120 zoomed out 100, but the sizes rescaled and fitted on the way
// are not those the grid had: a step back puts those back.
void SmarterAss::StepGridZoom(bool in, int stepped) {
    // The state is recorded before anything changes, as it is what a later step the other way puts
    // back.
    GridZoom now{gridZoom, grid.Sizes()};
    if (std::optional<GridZoom> before = gridZoomSteps_.TakeBack(in, now)) {
        gridZoom = before->zoom;
        SetZoomedFonts();
        // The recorded sizes are put back as they are, without Rescale or a new fit, either of
        // which could alter them.
        grid.SetSizes(before->sizes);
        PlaceZoomedGrid();
        return;
    }
    ZoomGrid(stepped);
    gridZoomSteps_.Took(in, std::move(now), {gridZoom, grid.Sizes()});
}

void SmarterAss::SetZoomedFonts() {
    grid.SetDefaultFontSize(u"Arial", 14, gridZoom);
    for (int r = 0; r < n; ++r)
        SetRowFont(r, r == selectedRow);
}

void SmarterAss::PlaceZoomedGrid() {
    // The grid's frame follows its columns and the arrows the frame: both are placed anew,
    // and the drawing reaches as far as the arrows do.
    CDC mapped(platform::Windows().MemoryDevice(nullptr));
    PrepareZoomMapping(mapped);
    PlaceArrows(mapped);
    controlsPlaced = false;
    SizeAsBefore();
    grid.RedrawAll();
}

void SmarterAss::OnZoomGrid() {
    std::u16string text = base::format(u"%d", gridZoom);
    CInputDlg input(this, u"Zoom Percentage", u"Enter new zoom percentage:", text, 20, true);
    if (input.DoModal() != IDOK) return;
    std::size_t end = 0;
    const long long value = base::parseInteger(text, &end);
    // A text with no number at its start, or a value outside 1 to 999, leaves the zoom as it was.
    if (end == 0 || value < 1 || value > 999) return;
    // Sizes recorded for the earlier steps do not belong to a percentage typed in, so stepping
    // starts afresh from here.
    gridZoomSteps_.Forget();
    ZoomGrid(static_cast<int>(value));
}

void SmarterAss::OnZoomGridIn() {
    // The bound is tested before the step, so one step may pass it: 499 still goes to 598. Zooming
    // out works the same way, from 21 to 17.
    if (gridZoom < 500) StepGridZoom(true, static_cast<int>(gridZoom * 1.2));
}

void SmarterAss::OnZoomGridOut() {
    if (gridZoom > 20) StepGridZoom(false, static_cast<int>(gridZoom / 1.2));
}

// ---- weights ----

void SmarterAss::AdjustValues() {
    const int count = displayValues->GetItemsInContainer() - 1;
    if (count < 0) return;
    std::vector<double> numbers;
    for (int i = 0; i < count; ++i)
        numbers.push_back(displayValues->d(i));
    minWeight = displayValues->d(count);
    std::vector<double> w = smarterweights(numbers, minWeight);
    for (int i = 0; i < count; ++i)
        displayValues->set(w[static_cast<std::size_t>(i)], i);
}

// Turns the order numbers into weights by member and puts them in displayValues. The numbers are
// read from the grid's cells, so this has to run while the cells still hold them. If a rank holds
// group answers and there are at least two slots, the weights are worked out slot by slot.
void SmarterAss::CollectValues() {
    // Display values are by member: the order numbers, then the minimum weight.
    std::vector<double> numbers(static_cast<std::size_t>(n), 0.0);
    for (int r = 0; r < n; ++r)
        numbers[static_cast<std::size_t>(MemberOfRow(r))] = OrderNumber(r);
    bool group = false;
    for (int k = 0; k < n; ++k)
        group = group || ranks->isgrp(k);
    tradeset* set = theAnalysis->curtrades();
    const int slots = set ? set->grpsize() : 0;
    auto fill = [this](const std::vector<double>& values) {
        displayValues->Flush();
        for (double v : values)
            displayValues->add(v);
        displayValues->add(minWeight);
        AdjustValues();
    };
    // Without group answers one set of weights is enough, and constants left as group numbers are
    // turned back into plain ones.
    if (!group || slots < 2) {
        for (int k = 0; k < n; ++k) {
            if (workingConstants->isgrp(k))
                workingConstants->set(makenumber(workingConstants->d(k)), k);
            if (!ranks->isgrp(k)) ranks->set(numbers[static_cast<std::size_t>(k)], k);
        }
        fill(numbers);
        return;
    }
    // All entries become group numbers first, because the loop below casts each rank and constant
    // to grpnum without testing it.
    for (int k = 0; k < n; ++k) {
        if (!workingConstants->isgrp(k))
            workingConstants->set(makegrpnum(workingConstants->d(k), 0, theAnalysis), k);
        if (!ranks->isgrp(k))
            ranks->set(makegrpnum(numbers[static_cast<std::size_t>(k)], 0, theAnalysis), k);
    }
    // Runs down to slot 0 so that displayValues ends up with slot 0's weights, which are the ones
    // shown. For the same reason fill comes before the test for answers: slot 0 is filled even if
    // nobody answered in it.
    for (int q = slots - 1; q >= 0; --q) {
        ranks->setnum(q, respcode::select);
        bool answered = false;
        std::vector<double> values = numbers;
        for (int k = 0; k < n; ++k) {
            auto* g = static_cast<grpnum*>(ranks->n(k));
            if (g->getass(q)) {
                values[static_cast<std::size_t>(k)] = g->getv(q);
                answered = true;
            } else {
                // A slot that ranked some of the members takes slot 0's numbers for the rest, so
                // that its weights cover all of them.
                values[static_cast<std::size_t>(k)] = g->v(0);
            }
        }
        fill(values);
        if (!answered) continue;
        for (int k = 0; k < n; ++k) {
            auto* g = static_cast<grpnum*>(workingConstants->n(k));
            g->set(displayValues->d(k), q);
            g->setass(true, q);
        }
    }
    // The loop left slot 0 selected; the ranks go back to the slot the window works with.
    ranks->setnum(CurrentSlot(), respcode::select);
}

void SmarterAss::OnDone() {
    if (review) return;
    // Set first: it stops a second Done and turns off the row commands, so the order cannot change
    // while its weights are being confirmed.
    review = true;
    // The focus goes to the view before the buttons are deleted, as the Done button just pressed
    // may hold it.
    SetFocus();
    DeleteButtons();
    instructions.clear();
    picture->FreeAll();
    AddConfirmQuestion();
    ShiftControls();
    doneButton = AddTextButton(0, horizontalShift + 265, 125, 70, 40, kOK, u"OK", 0, true);
    redoButton = AddTextButton(0, horizontalShift + 365, 125, 70, 40, kRedo, u"Redo", 0, true);
    cancelButton =
        AddTextButton(0, horizontalShift + 465, 125, 70, 40, kCancel, u"Cancel", 0, true);
    AddValueHeading(180, valueColumnX + horizontalShift);
    // Has to come before the loop below, which writes the weights over the order numbers that
    // CollectValues reads.
    CollectValues();
    grid.SetCellText(-1, -1, u"Weight");
    for (int r = 0; r < n; ++r)
        grid.SetCellText(-1, r,
                         WeightText(displayValues->d(MemberOfRow(r)), false, theAnalysis));
    // The weights are what the user approves: the column is made wide enough to show them.
    orderColumnWidth = grid.GetColWidth(-1);
    grid.BestFit(-1, -1, 0, grid::kFitTopHeading);
    if (grid.GetColWidth(-1) < orderColumnWidth) grid.SetColWidth(-1, orderColumnWidth);
    controlsPlaced = false;
    Invalidate(true);
    grid.RedrawAll();
}

void SmarterAss::OnOK() {
    // Works only in the review that OnDone opens, when displayValues has been filled, and not
    // again after storing.
    if (!review || stored) return;
    for (int k = 0; k < n; ++k)
        workingConstants->set(makenumber(displayValues->d(k)), k);
    DirectAssWin::OnOK();
}

// The ranks are duplicated into the method, so the window's copy and the stored one remain
// separate objects. The function is recalculated last, when both the minimum weight and the ranks
// are in place.
void SmarterAss::StoreMethodData() {
    if (!smarter) return;
    smarter->minweight = minWeight;
    smarter->ranks.Flush();
    for (int k = 0; k < ranks->GetItemsInContainer(); ++k)
        smarter->ranks.Add(ranks->n(k)->dup());
    smarter->calcmuf(theAnalysis->curtrades());
}

// ---- group questions ----

void SmarterAss::OnBeginGroupAssessment() {
    if (review || selectedRow < 0) return;
    // The row is remembered for OnEndGroupAssessment, so the answer goes to the member that was
    // asked about even if the selection has changed by then.
    questionRow = selectedRow;
    const int k = MemberOfRow(questionRow);
    AskRowQuestion(7, assessedMuf->members.mem(k), ranks->n(k));
}

void SmarterAss::OnEndGroupAssessment() {
    // The question is closed first in any case, even if its answer is then dropped; an answer not
    // used is freed with the pointer, and one that is used passes to ranks through release.
    std::unique_ptr<number> taken = CloseValueQuestion(savedSlot);
    const int k = MemberOfRow(questionRow);
    if (!taken || review || k < 0) return;
    ranks->set(taken.release(), k);
    WriteOrderCell(questionRow);
    // The new rank may change the order, so the rows are sorted and drawn again, which also
    // selects the first row.
    BuildPicture();
    Invalidate(true);
    grid.RedrawAll();
}

// ---- Save as Text ----

strvect* SmarterAss::GetTextLines() {
    auto* lines = new strvect;
    tradeset* set = theAnalysis->curtrades();
    AddTextLine(*lines, base::format(u"Please order the members of %s", assessedMuf->mgoal->name()));
    AddTextLine(*lines, u"Members start at their worst level.  Improve the most important "
                        u"members first");
    AddTextLine(*lines, u"1 = Most important. Ties and zero importance are allowed.");
    for (const char16_t* line : {u" ", u"Prepared By___________________", u"Date___________________",
                                 u" ", u" ", u"Order\tName\t\tLeast Preferred\tMost Preferred\tUnits",
                                 u" "})
        AddTextLine(*lines, line);
    for (int r = 0; r < Rows(); ++r) {
        member* m = assessedMuf->members.mem(MemberOfRow(r));
        AddTextLine(*lines, base::format(u"________\t%s\t%s\t%s\t%s", m->longname(),
                                         TakeText(m->upref(0, set)), TakeText(m->upref(1, set)),
                                         m->getunits()));
    }
    AddTextLine(*lines, u" ");
    AddTextLine(*lines, u"________\tMinimum Weight");
    return lines;
}
