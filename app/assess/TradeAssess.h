// TradeAssess: the tradeoff assessment window. The user said which of A and B is preferred;
// the other point is improved on one member, by dragging it on the graph or typing its level
// in a TrdEdit, until both are equally preferred (Equal). The window edits the tradeoff it was
// given (the hand-over's working tradeoff, never a stored one); storing happens later.
//
// Also: the whole tradeoff typed directly or a new range (TrdRngDlg), ranges from the two best
// alternatives, free float (both points move in both directions), and a level put to the
// group as a question.
//
// ConsistAss and TradeIAss are the same window answering the consistency and the
// interaction roads.
#pragma once

#include <memory>
#include <string>

#include "app/assess/TradeReview.h"
#include "app/shell/QZEdit.h"
#include "app/shell/QuestionKinds.h"

class TradeAssess;

// A level box of the assessment window (qkind::tradeA1, tradeA2, tradeB1, tradeB2). Enter, Up and
// Down hand the typed text to the window, and so does leaving the box (Tab, a click, Equal): the
// window takes it outside the box's own handler (command 208), since taking it rebuilds the
// window and its boxes.
class TrdEdit : public QZEdit {
public:
    static constexpr std::uint16_t classId = 407;

    TrdEdit(trade* t, TradeAssess* view, int id, int x, int y, int width, int height);
    std::uint16_t isA() const override { return classId; }

    trade* tradeoff;
    TradeAssess* view;

protected:
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    void OnSetFocus(CWnd* oldWnd) override;
};

class TradeAssess : public TradeReview {
public:
    TradeAssess();
    ~TradeAssess() override;

    ViewKind GetViewKind() const override { return kTradeoffAssess; }
    void OnInitialUpdate() override;
    void AnswerOnClose() override;
    void AddTextAndButtons() override;
    bool OnAnswer(int id) override;
    QZEdit* MakeTradeEdit(trade* t, int id, int x, int y, int width, int height, int maxLength,
                          bool flag) override;
    // Takes a level box's text: false when it was refused (not a number, inconsistent, a group
    // level), and the box shows the level kept.
    bool TakeEdit(QZEdit& box) override;
    virtual void RemoveControls();
    // Rebuilds from the start after the ranges changed.
    virtual void Restart();

    // ---- levels ----
    static double& LevelOf(trade& t, int id);
    static double LevelOf(const trade& t, int id);
    // The text a level box shows: the level with "%g", and " (G)" for the group level.
    std::u16string LevelText(int id) const;
    // Takes a typed level (text as the box shows it); a group answer comes with group set.
    // False when the text was no number or the level would make the tradeoff inconsistent.
    bool CommitTypedLevel(int id, const std::u16string& text, bool group);
    // Moves the dragged point to p (drawing units of the point); with commit the levels
    // change when the result is consistent.
    // dragPoint: the point dragged (1 A, 2 B); 0 takes the active level's point.
    void MovePoint(int x, int y, bool commit, int dragPoint = 0);
    // Sets level id (clamped to its axis); false and the old level back when inconsistent.
    bool SetLevelChecked(int id, double value);
    void RefreshEdits();

    // ---- commands ----
    void OnDirectEntry();
    void OnReviseRange();
    void OnUseAlternatives();
    void OnFreeFloat();
    void OnBeginGroup();
    void OnEndGroup();
    void OnRefresh() { RefreshEdits(); }

    int activeLevel = qkind::tradeB1;  // the level a constrained drag changes
    int focusedLevel = qkind::tradeB1; // the level group assessment asks about
    bool movableA = false, movableB = false;
    bool freeFloat = false;
    // The drag: which point (0 none, 1 A, 2 B), where it began and where the point is now.
    int dragged = 0;
    int dragStartX = 0, dragStartY = 0, dragOriginX = 0, dragOriginY = 0;
    int dragNowX = 0, dragNowY = 0;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnLButtonDown(unsigned flags, CPoint point) override;
    void OnMouseMove(unsigned flags, CPoint point) override;
    void OnLButtonUp(unsigned flags, CPoint point) override;
    // The "Tradeoff" menu at the pointer.
    void OnRButtonDown(unsigned flags, CPoint point) override;
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    // A point drag whose capture went elsewhere ends where it began, as Escape ends it.
    void OnCaptureChanged(CWnd* wnd) override;
    // The answers of Equal and Cancel (state, command): 108/281 and 574 here.
    virtual void AnswerEqual();
    virtual void AnswerCancel();

private:
    void OnEqualCommand() { OnAnswer(273); }
    void OnCancelCommand() { OnAnswer(281); }
    pxg::TGPoint ToDrawingUnits(CPoint client);
    bool HitsPoint(int which, int x, int y) const;
    void AddGuideBand();
    void AddLevelEdit(int id);
    void EndDrag(bool commit);
    // The point goes back where the drag began; the tradeoff is left as it was.
    void CancelPointDrag();
    void ShowDrag(int x, int y);
    // The tradeoff becomes t (the window, the hand-over and the MUF's list agree on it).
    void ReplaceTradeoff(trade* replacement);
};

class ConsistAss : public TradeAssess {
public:
    void AnswerOnClose() override;

protected:
    void AnswerEqual() override;
    void AnswerCancel() override;
};

class TradeIAss : public TradeAssess {
public:
    void AnswerOnClose() override;
    void AddTextAndButtons() override;

protected:
    void AnswerEqual() override;
    void AnswerCancel() override;
};
