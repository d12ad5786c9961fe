/*
 * Plugs the group assessment code into the shell: views are made by plain functions, and the rest
 * is reached through hooks and registries filled in by RegisterGroupParts.
 */
#include "app/group/GroupParts.h"

#include "app/group/DeviceSetupDlgs.h"
#include "app/group/EvaluationForm.h"
#include "app/group/GroupDevices.h"
#include "app/group/GroupSetupDlgs.h"
#include "app/group/GroupWindow.h"
#include "app/group/QDlg.h"
#include "app/group/QWin.h"
#include "app/group/QuestionnaireWin.h"
#include "app/group/grpinput.h"
#include "app/group/question.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/DialogRegistry.h"

CView* NewQWin() {
    return new QWin;
}

CView* NewEvaluationForm() {
    return new EvaluationForm;
}

CView* NewQuestionnaireWin() {
    return new QuestionnaireWin;
}

void RegisterGroupParts() {
    AddQuestionDialogs();
    RegisterGroupSetupDialogs();
    AddDeviceSetupDialogs();
    RegisterQuestionFactory(MakeGroupQuestion);
    // Gives null for a view that is not a QWin.
    groupWindowOf = [](CQZNAssess* view) -> GroupWindow* { return dynamic_cast<QWin*>(view); };
    CQzn60Doc::makeGroupDevice = MakeGroupDevice;
    CMainFrame::groupDeviceReady = [](mavgrpinput* device) {
        // Null or a device that is not a grpinput counts as ready; only a grpinput is asked.
        auto* input = dynamic_cast<grpinput*>(device);
        return !input || input->ReadyToAsk();
    };
}
