// GoalSheet: the "Goal Properties" sheet: a goal's name, ID, nominal utility and comments, the
// goal above it and its members.
#pragma once

#include "app/shell/QZPropSheet.h"

class goal;
class member;

// The Name page (template 325).
class goalname : public QZPropPage {
public:
    goalname(goal* subject, bool editable);
    bool OnInitDialog() override;

private:
    goal* goal_;
    bool editable_;
};

// The Position page (template 324).
class goalpos : public QZPropPage {
public:
    goalpos(goal* subject, bool editable);
    bool OnInitDialog() override;

private:
    void FillMembers();
    void FillGoalAbove();

    goal* goal_;
    bool editable_;
};

// Applies once per OK: the pages' OK calls all reach OnSheetOK, and only the first applies,
// so each move is asked once and the weights are recomputed once.
class GoalSheet : public QZPropSheet {
public:
    GoalSheet(std::u16string_view caption, goal* subject, bool editable, CWnd* parent,
              int firstPage);
    ~GoalSheet() override;

    void OnSheetOK() override;
    void ApplySheet();

private:
    void ApplyName();
    void ApplyGoalAbove();
    void ApplyMembers();
    void TakeMember(member* m);
    void ReleaseMember(member* m);
    bool AskMove(member* m, goal* target);

    bool editable_;
    goalname namePage_;
    goalpos positionPage_;
    goal* goal_;
    bool applied_ = false;
};
