// The order-of-buy window: the table of additions and removals, the piano roll, and the
// selection it shares with its frontier window.
#include "app/portfolio/OrderOfBuy.h"

#include <algorithm>

#include "app/portfolio/FrontierWin.h"
#include "app/portfolio/PortfolioWords.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TGColor.h"
#include "graphics/TGPen.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/qzint.h"
#include "model/core/qzvect.h"
#include "model/core/strvect.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Cursors.h"
#include "platform/core/WinConst.h"

namespace {

constexpr int kObjectsRemoved = 1;
constexpr int kPortfolioClass = 427;
constexpr double kNoCost = 1e99;
constexpr COLORREF kBought = 0xAF00;     // RGB(0, 175, 0)
constexpr COLORREF kNotBought = 0xAF;    // RGB(175, 0, 0)
constexpr COLORREF kAddedColour = 0x6400;
constexpr COLORREF kRemovedColour = 0x82;
constexpr int kColumnWidth = 50;

} // namespace

OrderOfBuy::OrderOfBuy() {
    viewId = kTemplateId;
    textOutput = true;
    optionsDialogId = 0;
    title = u"Order of Buy";
}

OrderOfBuy::~OrderOfBuy() = default;

// Must run before OnInitialUpdate, which counts the list taken over here. The list is moved out of
// start, so this window owns it afterwards. A linked view that is not a frontier window leaves
// frontier_ null, and the scenario is then the analysis's current one.
void OrderOfBuy::TakeStart(ViewStart& start) {
    frameWindow = start.frame;
    list_ = std::move(start.portfolioList);
    currentIndex_ = std::max(start.portfolioIndex, 0);
    pianoRoll_ = start.value != 0.0;
    frontier_ = dynamic_cast<FrontierWin*>(start.linkedView);
    scenario_ = frontier_ ? frontier_->ShownScenario() : nullptr;
    if (!scenario_ && analysisShown) scenario_ = analysisShown->scen(analysisShown->curscen);
}

void OrderOfBuy::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    CWaitCursor wait;
    count_ = list_ ? list_->GetItemsInContainer() : 0;
    visible_ = std::min(count_, kMaxColumns);
    // Brings the index into the list: a start index of 7 with 5 portfolios becomes 4. With an
    // empty list it is 0 and current_ stays null, so code that uses current_ must check count_
    // first.
    currentIndex_ = count_ > 0 ? std::min(currentIndex_, count_ - 1) : 0;
    current_ = count_ > 0 ? list_->p(currentIndex_) : nullptr;
    BuildPicture();
    title = u"Order of Buy";
}

// ---- what the portfolios say ----

int OrderOfBuy::Items() const {
    // The first portfolio's flags stand for the whole list; PianoOrder and Changed size their
    // loops by this number.
    return count_ > 0 ? list_->p(0)->flags.GetItemsInContainer() : 0;
}

bool OrderOfBuy::Selects(int portfolioIndex, int item) const {
    portfolio* p = list_->p(portfolioIndex);
    // A portfolio with fewer flags than the first counts as not selecting the items beyond its
    // end.
    return p && item < p->flags.GetItemsInContainer() && p->flags.i(item) != 0;
}

// Compares portfolio i with its predecessor. Portfolio 0 has none, so everything it selects counts
// as added and nothing as removed. With flags 1,0,1 followed by 0,1,1, portfolio 1 adds item 1 and
// removes item 0.
std::vector<int> OrderOfBuy::Changed(int i, bool added) const {
    std::vector<int> out;
    for (int j = 0; j < Items(); ++j) {
        const bool now = Selects(i, j);
        const bool before = i > 0 && Selects(i - 1, j);
        if (added ? now && !before : before && !now) out.push_back(j);
    }
    return out;
}

std::u16string OrderOfBuy::ChangeText(int i, bool added) const {
    const std::vector<int> items = Changed(i, added);
    // Up to five items are named; from six on the text gives just their number, which keeps the
    // row short.
    if (items.size() >= 6)
        return base::format(added ? u"%d items added" : u"%d items removed",
                            static_cast<int>(items.size()));
    std::u16string text = added ? u"Added: " : u"Removed: ";
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) text += u", ";
        text += scenario_->identName(list_->p(i)->getitem(items[k], scenario_));
    }
    return text;
}

std::u16string OrderOfBuy::AddedText(int i) const {
    return ChangeText(i, true);
}

// Empty when nothing was removed, which tells the table and the text output to leave out the extra
// line. AddedText has no such case: a portfolio that adds nothing still gets a bare "Added: ".
std::u16string OrderOfBuy::RemovedText(int i) const {
    return Changed(i, false).empty() ? std::u16string() : ChangeText(i, false);
}

std::vector<double> OrderOfBuy::Percents() const {
    std::vector<double> out;
    // The unique_ptr deletes the array once its values are copied. Without a list or scenario it
    // stays null, the loop does not run, and the result is empty.
    std::unique_ptr<qzvect> v(list_ && scenario_ ? list_->benCstArr(scenario_, true) : nullptr);
    for (int i = 0; v && i < v->GetItemsInContainer(); ++i)
        out.push_back(v->d(i));
    return out;
}

std::u16string OrderOfBuy::Percent(const std::vector<double>& percents, int i) const {
    // A portfolio without an entry in percents is shown as 0. Values from kNoCost up stand for a
    // benefit without cost and are written as a word.
    const double v = i < static_cast<int>(percents.size()) ? percents[i] : 0.0;
    return v >= kNoCost ? std::u16string(u"Infinite") : WholeNumberText(v);
}

// Orders the piano roll's rows by the first portfolio that selects each item, so purchases step
// downwards from left to right. Items that no portfolio selects come last. With four items,
// portfolio 0 selecting {2} and portfolio 1 selecting {0, 2}, the order is 2, 0, 1, 3.
std::vector<int> OrderOfBuy::PianoOrder() const {
    std::vector<int> order;
    std::vector<char> placed(Items(), 0);
    for (int i = 0; i < count_; ++i)
        for (int j = 0; j < Items(); ++j)
            if (!placed[j] && Selects(i, j)) {
                placed[j] = 1;
                order.push_back(j);
            }
    for (int j = 0; j < Items(); ++j)
        if (!placed[j]) order.push_back(j);
    return order;
}

// ---- the picture ----

void OrderOfBuy::BuildPicture() {
    if (!scenario_) return;
    // The button names the display it switches to, not the one on show.
    AddTextButton(0, 10, 10, 150, 25, kToggle, pianoRoll_ ? u"Order of Buy" : u"Piano Roll", 0,
                  true);
    if (count_ == 0) {
        // Neither display has anything to show: there is no portfolio to count items by.
        AddTextLabel(50, 80, 25, u"No portfolios found");
    } else if (pianoRoll_) {
        BuildPianoRoll();
    } else {
        BuildTable();
        // BuildTable shifts the controls and sizes the window itself, so returning here keeps that
        // from happening twice.
        return;
    }
    ShiftControls();
    SizeToPicture();
}

void OrderOfBuy::BuildTable() {
    AddTextLabel(125, 50, 25, u"Total");
    AddTextLabel(200, 50, 25, u"Benefit");
    AddTextLabel(25, 80, 25, u"Portfolio");
    AddTextLabel(125, 80, 25, u"Cost");
    AddTextLabel(200, 80, 25, u"/Cost");
    AddTextLabel(300, 80, 25, u"Items added/removed");
    const std::vector<double> percents = Percents();
    int y = 110;
    // A portfolio takes one line of 25 units, or two when it drops items, so y has to be carried
    // along and cannot be computed from i.
    for (int i = 0; i < count_; ++i) {
        portfolio* p = list_->p(i);
        AddTextLabel(35, y, 20, base::format(u"%d", i));
        AddTextLabel(135, y, 20, base::format(u"%g", p->totalCost(scenario_)));
        AddTextLabel(210, y, 20, Percent(percents, i));
        SetLineColor(AddTextLabel(300, y, 20, AddedText(i)), kAddedColour);
        y += 25;
        const std::u16string removed = RemovedText(i);
        if (!removed.empty()) {
            SetLineColor(AddTextLabel(310, y, 20, removed), kRemovedColour);
            y += 25;
        }
    }
    ShiftControls();
    SizeToPicture();
}

// Needs at least one portfolio, because the item names come from current_; BuildPicture handles
// the empty list before calling this.
void OrderOfBuy::BuildPianoRoll() {
    // The piano roll has no text form: Save as Text stays off for the window's life.
    textOutput = false;
    visible_ = std::min(count_, kMaxColumns);
    // visible_ is at most count_, so the upper bound is not below 0, as std::clamp requires.
    firstColumn_ = std::clamp(firstColumn_, 0, count_ - visible_);
    const std::vector<int> order = PianoOrder();
    // The columns start 50 units right of the widest item name, so the names must be laid out
    // first. Every later x position is counted from h.
    const int h = DrawItemColumn(order) + 50;
    AddTextLabel(h, 50, 25,
                 base::format(u"Portfolio %d: Total budget = %g", currentIndex_,
                              current_ ? current_->getTotalBudget() : 0.0));
    for (int c = 0; c < visible_; ++c) {
        const int d = firstColumn_ + c;
        // The portfolio passed with the number is what OnLButtonDown matches a click against.
        pxg::TAligned* number = AddAlignedLabel(h + kColumnWidth * c + 25, 80, 25,
                                                base::format(u"%d", d), 6, list_->p(d));
        SetLineColor(number, d == currentIndex_ ? kBought : kNotBought);
    }
    if (firstColumn_ > 0) AddBitmapButton(0, h - 23, 80, 23, 23, kLeftArrow, u"Left");
    if (firstColumn_ + visible_ < count_)
        AddBitmapButton(0, h + kColumnWidth * visible_, 80, 23, 23, kRightArrow, u"Right");
    // The current column is drawn last so that its bars lie on top. Bars reach 26 units to either
    // side of centres 50 apart, so neighbours overlap by 2.
    for (int c = 0; c < visible_; ++c)
        if (firstColumn_ + c != currentIndex_) DrawBars(order, h, firstColumn_ + c);
    if (currentIndex_ >= firstColumn_ && currentIndex_ < firstColumn_ + visible_)
        DrawBars(order, h, currentIndex_);
}

int OrderOfBuy::DrawItemColumn(const std::vector<int>& order) {
    AddTextLabel(50, 80, 25, u"Alternative//Variant");
    int right = 50;
    for (std::size_t r = 0; r < order.size(); ++r) {
        namedclass* item = current_->getitem(order[r], scenario_);
        pxg::TLabel* label = AddTextLabel(50, 101 + 25 * static_cast<int>(r + 1), 20,
                                          scenario_->identName(item), item);
        SetLineColor(label, Selects(currentIndex_, order[r]) ? kBought : kNotBought);
        // The corner has to be calculated before Right() is read, since the widest label decides
        // where the columns begin.
        label->CalcCorner(space.get(), port.get());
        right = std::max(right, static_cast<int>(label->Right()));
    }
    return right;
}

void OrderOfBuy::DrawBars(const std::vector<int>& order, int h, int column) {
    const bool current = column == currentIndex_;
    // The centre of the column, the same x as its number label: the third visible column lies at h
    // + 125.
    const int x = h + kColumnWidth * (column - firstColumn_) + 25;
    // Thousands of bars: each gets its colour in place rather than through copied pens.
    const COLORREF ref = current ? RGB(0, 100, 0) : RGB(175, 150, 150);
    const pxg::TGColor colour(GetRValue(ref), GetGValue(ref), GetBValue(ref));
    portfolio* p = list_->p(column);
    const int items = p ? p->flags.GetItemsInContainer() : 0;
    for (std::size_t r = 0; r < order.size(); ++r) {
        if (order[r] >= items || p->flags.i(order[r]) == 0) continue;
        // Follows the row spacing of DrawItemColumn: the first name is placed at 126 and its bar
        // at 137.
        const int y = 100 + 25 * static_cast<int>(r + 1) + 12;
        pxg::TLine* bar = pxg::makeline(x - 26, y, x + 26, y, 0);
        bar->GetPen()->SetColor(&colour);
        if (pxg::TTextPen* text = bar->GetTextPen()) text->SetColor(&colour);
        bar->GetPen()->width = 7;
        picture->Add(bar);
    }
}

// Returns a newly allocated list with the table's content, or null after an error message when the
// piano roll is on show.
strvect* OrderOfBuy::GetTextLines() {
    if (pianoRoll_) {
        ShowError(u"Can't save piano roll view as text");
        return nullptr;
    }
    auto* lines = new strvect;
    lines->add(u"\tTotal\tBenefit");
    lines->add(u"Portfolio\tCost\t/Cost\tItems added/removed");
    const std::vector<double> percents = Percents();
    for (int i = 0; i < count_; ++i) {
        lines->add(base::format(u"%d\t%g\t%s\t%s", i, list_->p(i)->totalCost(scenario_),
                                Percent(percents, i), AddedText(i))
                       .c_str());
        const std::u16string removed = RemovedText(i);
        // Three tabs put the removed items under the fourth column, below the added ones.
        if (!removed.empty()) lines->add((u"\t\t\t" + removed).c_str());
    }
    return lines;
}

// ---- the user ----

const CommandMap& OrderOfBuy::GetCommandMap() const {
    using M = CommandMap;
    static const M map(CQZNAssess::GetCommandMap(),
                       {
                           M::On(kToggle, &OrderOfBuy::OnToggle),
                           M::On(kLeftArrow, &OrderOfBuy::OnLeftArrow),
                           M::On(kRightArrow, &OrderOfBuy::OnRightArrow),
                       });
    return map;
}

std::u16string OrderOfBuy::GetToolTipText(int controlId) {
    switch (controlId) {
    case kToggle:
        return pianoRoll_ ? u"Switch to Order of Buy display" : u"Switch to Piano Roll display";
    case kLeftArrow:
        // The left arrow lowers firstColumn_, which moves the columns themselves to the right; the
        // text describes that movement, not the arrow.
        return u"Scroll portfolio columns to right";
    case kRightArrow:
        return u"Scroll portfolio columns to left";
    }
    return {};
}

void OrderOfBuy::OnToggle() {
    pianoRoll_ = !pianoRoll_;
    Rebuild();
}

void OrderOfBuy::OnLeftArrow() {
    if (firstColumn_ > 0) --firstColumn_;
    Rebuild();
}

void OrderOfBuy::OnRightArrow() {
    if (firstColumn_ + visible_ < count_) ++firstColumn_;
    Rebuild();
}

// The index must lie within the list; callers check this. The announcement comes last, when this
// window's own state and picture already match the new selection.
void OrderOfBuy::MakeCurrent(int index, bool announce) {
    currentIndex_ = index;
    current_ = list_->p(index);
    Rebuild();
    if (announce) AnnounceFrontierSelection(this, index);
}

void OrderOfBuy::OnLButtonDown(unsigned, CPoint point) {
    pxg::TGraphic* g = GraphicAt(*picture, point);
    auto* object = g ? static_cast<namedclass*>(g->modelObject) : nullptr;
    // Item names carry model objects too, so the class is checked before looking for the object
    // among the portfolios.
    if (!object || object->isA() != kPortfolioClass) return;
    for (int i = 0; i < count_; ++i)
        if (list_->p(i) == object) return MakeCurrent(i, true);
}

// Up and Right go to the next portfolio, Down and Left to the previous one, wrapping around at
// both ends. The index and first column are moved here; MakeCurrent then sets current_, rebuilds
// and announces.
void OrderOfBuy::OnKeyUp(int key, int repeat, unsigned flags) {
    if (count_ > 0 && (key == VK_UP || key == VK_RIGHT)) {
        if (currentIndex_ < count_ - 1) {
            // Stepping past the last visible column scrolls by one: with columns 0 to 9 on show,
            // going from 9 to 10 makes column 1 the first.
            if (++currentIndex_ == firstColumn_ + visible_) ++firstColumn_;
        } else {
            currentIndex_ = firstColumn_ = 0;
        }
        MakeCurrent(currentIndex_, true);
    } else if (count_ > 0 && (key == VK_DOWN || key == VK_LEFT)) {
        if (currentIndex_ == 0) {
            currentIndex_ = count_ - 1;
            // Wrapping back to the end shows the last full set of columns: with 30 portfolios and
            // 10 visible, the first becomes 20.
            if (currentIndex_ >= firstColumn_ + visible_) firstColumn_ = count_ - visible_;
        } else if (--currentIndex_ < firstColumn_) {
            --firstColumn_;
        }
        MakeCurrent(currentIndex_, true);
    }
    CQZNAssess::OnKeyUp(key, repeat, flags);
}

void OrderOfBuy::ListShownObjects(ShownObjects& shown) {
    CQZNAssess::ListShownObjects(shown);
    shown.Add(scenario_);
}

void OrderOfBuy::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    // The list is the frontier's: a deletion (hint 1) changes nothing of it.
    if (hint == kObjectsRemoved) return;
    const int index = theMainFrame ? theMainFrame->changedIndex : -1;
    // An index means something only within the list it came from, so selections from other
    // frontier windows are ignored, as is an index outside this list.
    if (hint == kFrontierSelection && sender && sender == frontier_ && index >= 0 &&
        index < count_) {
        // Sets the state without calling MakeCurrent, so the selection is not announced back to
        // the frontier that sent it.
        currentIndex_ = index;
        current_ = list_->p(index);
    }
    CQZNAssess::OnUpdate(sender, hint, hintObject);
}
