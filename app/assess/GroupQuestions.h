// The assessment windows' group questions about one value: the value is put to the
// respondents of the current (group) preference set, which shows the consensus meanwhile, and
// the answers are taken back when the question closes. The question itself (its dialogs and
// window) is the group assessment's; the windows see it through GroupQuestion.
#pragma once

#include <memory>

class CView;
class GroupQuestion;
class QZObject;
class number;
struct QuestionRequest;

// Makes the current set show the consensus (slot 0); returns the slot it showed.
int SelectConsensusSlot();
// Puts the slot back, marks the analysis assessed again and refreshes the status text.
void RestoreAnswerSlot(int slot);
// The request made the main frame's current question (the previous one goes); null when group
// questions are not available.
GroupQuestion* MakeCurrentQuestion(const QuestionRequest& request);
// Asks the request's value: a value that already holds answers posts End Group Assessment
// (ID_END_GROUP) to the owner at once; another is asked and, when accepted, the main frame
// collects the answers (command 287). Returns the slot to restore at the end.
int AskValueQuestion(const QuestionRequest& request);
// Closes the current question after restoring the slot: the number to take (the group's
// answers, or a plain number for "Delete" (112)), showing the slot; null when nothing
// changes (cancelled, or "Redo" (114), which asks again).
std::unique_ptr<number> CloseValueQuestion(int savedSlot);
