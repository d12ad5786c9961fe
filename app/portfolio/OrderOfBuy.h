// OrderOfBuy: how the portfolios of an efficient frontier grow from one to the next. The Order
// of Buy display lists each portfolio's total cost, its benefit/cost percentage and the items
// added and removed against the one before; the Piano Roll shows items (rows) against
// portfolios (at most 21 columns at a time) with a bar where a portfolio selects an item. It
// follows its frontier window's selection and can change it (hint 18).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/views/CQZNAssess.h"

class FrontierWin;
class Scenario;
class portfolio;
class portfolioarr;

class OrderOfBuy : public CQZNAssess {
public:
    static constexpr int kTemplateId = IDR_ORDER_OF_BUY;
    static constexpr int kToggle = 280;
    static constexpr int kLeftArrow = 61450;
    static constexpr int kRightArrow = 61451;
    static constexpr int kMaxColumns = 21;

    OrderOfBuy();
    ~OrderOfBuy() override;

    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    void BuildPicture() override;
    virtual void BuildTable();
    strvect* GetTextLines() override;
    std::u16string GetToolTipText(int controlId) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // The window closes when its scenario is deleted.
    void ListShownObjects(ShownObjects& shown) override;

    // ---- commands (public for tests) ----
    void OnToggle();
    void OnLeftArrow();
    void OnRightArrow();

    FrontierWin* Frontier() const { return frontier_; }
    int Count() const { return count_; }
    int Visible() const { return visible_; }
    int CurrentIndex() const { return currentIndex_; }
    int FirstColumn() const { return firstColumn_; }
    bool PianoRoll() const { return pianoRoll_; }
    // The piano roll's item order: items by the first portfolio that selects them, then the
    // items no portfolio selects, each group in item order.
    std::vector<int> PianoOrder() const;
    // The added and removed texts of portfolio i against portfolio i - 1.
    std::u16string AddedText(int i) const;
    std::u16string RemovedText(int i) const;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnKeyUp(int key, int repeat, unsigned flags) override;
    void OnLButtonDown(unsigned flags, CPoint point) override;

private:
    int Items() const;
    bool Selects(int portfolioIndex, int item) const;
    std::vector<int> Changed(int i, bool added) const;
    std::u16string ChangeText(int i, bool added) const;
    // The percentage column's text of portfolio i.
    std::u16string Percent(const std::vector<double>& percents, int i) const;
    std::vector<double> Percents() const;
    void BuildPianoRoll();
    int DrawItemColumn(const std::vector<int>& order);
    void DrawBars(const std::vector<int>& order, int h, int column);
    void MakeCurrent(int index, bool announce);

    std::unique_ptr<portfolioarr> list_;
    int count_ = 0;
    int visible_ = 0;
    portfolio* current_ = nullptr;
    int currentIndex_ = 0;
    Scenario* scenario_ = nullptr;
    FrontierWin* frontier_ = nullptr;
    int orderMode_ = 2;
    int firstColumn_ = 0;
    bool pianoRoll_ = false;
};
