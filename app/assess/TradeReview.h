// TradeReview: a tradeoff shown as two hypothetical alternatives A and B on a two-axis graph,
// with the question what to do with it (OK, Delete, Redo, Cancel). It is the base of every
// tradeoff window: they share its picture (graph, table, points, ratio and representative
// lines) and replace only the text and buttons beside it (AddTextAndButtons).
//
// A window answers once: every button sets the answered flag, closes the frame and posts its
// command to the main frame, which opens the next step. Closing the window any other way gives
// AnswerOnClose's answer. The window never stores anything in the model itself.
//
// Drawing units: the graph box spans x0..x0 + 250 and y 100 (top) .. 350 (bottom); the x axis
// is the first traded member, the y axis the second, each from the lower to the higher end of
// its shown range.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "app/views/CQZNAssess.h"

class muf;
class trade;
struct ViewStart;

namespace pxg {
class TSubpicture;
}

class TradeReview : public CQZNAssess {
public:
    static constexpr int kGraphTop = 100;
    static constexpr int kGraphBottom = 350;
    static constexpr int kGraphSide = 250;

    TradeReview();
    ~TradeReview() override;

    ViewKind GetViewKind() const override { return kTradeoffReview; }
    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    void BuildPicture() override;
    void FreePictures() override;

    // The answer when the window closes without one.
    virtual void AnswerOnClose();
    virtual void AddTextAndButtons();
    // A button of the window; false for an id the window has no button for.
    virtual bool OnAnswer(int id);

    // ---- what the tradeoff windows share ----
    // Sets the state, marks the window answered, closes its frame and posts the command.
    void Answer(int state, int command);
    // The ratio text centred at (x, 550) and the representative line at (x, 580).
    void AddRatioAndRepresentatives(int x);
    void AddHeading(int x, const char16_t* first, const char16_t* second);
    // Text buttons of 70 x 40 at x, one every 50 units from y 150.
    void AddButtonColumn(int x, std::initializer_list<std::pair<int, const char16_t*>> buttons);

    // "<first> <Weight>:<second> <Weight> = r:1", or "<second> will have 0 <Weight>".
    static std::u16string RatioText(trade* t);
    // Who represents whom, "" when both members stand for themselves.
    static std::u16string RepresentativeText(trade* t);

    // ---- coordinates of the shown ranges ----
    double LowX() const;
    double HighX() const;
    double LowY() const;
    double HighY() const;
    int XOf(double level) const;
    int YOf(double level) const;
    double LevelOfX(int x) const;
    double LevelOfY(int y) const;

    trade* tradeoff = nullptr;     // not owned
    muf* mufShown = nullptr;       // not owned
    std::unique_ptr<trade> range;  // its four levels are the axes' ends
    int x0 = 250;
    std::unique_ptr<pxg::TSubpicture> setA, setB; // the marker and label of each point
    int pointAX = 0, pointAY = 0, pointBX = 0, pointBY = 0;
    bool answered = false;
    bool consistencyMark = false; // the start window of a consistency adjustment
    bool confirmation = false;    // the consistency review asks "Is This Tradeoff OK?"
    int choice = 0;               // what the opener chose (the assessment windows)

protected:
    const CommandMap& GetCommandMap() const override;
    void OnDestroy() override;
    void Answered();
    void CloseFrame();

private:
    void OnKeep() { OnAnswer(108); }
    void OnDeleteButton() { OnAnswer(109); }
    void OnRedo() { OnAnswer(279); }
    void OnCancelButton() { OnAnswer(281); }
    void OnViewBegin() {}
};

// The first step of a tradeoff: which of A and B is preferred.
class TradeBegin : public TradeReview {
public:
    void AnswerOnClose() override;
    void AddTextAndButtons() override;
    bool OnAnswer(int id) override;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnA() { OnAnswer(1001); }
    void OnB() { OnAnswer(1002); }
    void OnEqual() { OnAnswer(575); }
    void OnRevise() { OnAnswer(1005); }
};

// A consistency check's tradeoff: is it OK (Yes, No, Cancel).
class ConsistReview : public TradeReview {
public:
    void AnswerOnClose() override;
    void AddTextAndButtons() override;
    bool OnAnswer(int id) override;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnYes() { OnAnswer(6); }
    void OnNo() { OnAnswer(7); }
};

// The additional-tradeoff interaction's result: keep it (Yes) or discard it (No).
class TradeIReview : public ConsistReview {
public:
    void AnswerOnClose() override;
    bool OnAnswer(int id) override;

private:
    // The interaction term is discarded: a new empty one takes its place.
    void Discard();
    void Finish();
};
