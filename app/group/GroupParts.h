// The group assessment area's part of the program: the question factory, the group question
// window's view, the question dialogs' templates.
#pragma once

class CView;

// The view of template 172.
CView* NewQWin();
// The view of template 173.
CView* NewEvaluationForm();
// The view of template 164.
CView* NewQuestionnaireWin();
// Called once from RegisterProgramParts.
void RegisterGroupParts();
