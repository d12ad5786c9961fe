/*
 * Connects the uncertainty and report classes to the shell. Registration stores a creator function
 * for each dialog, which builds it on the request's parent when called, and the view functions let
 * callers create windows without including their class headers.
 */
#include "app/results/UncertaintyParts.h"

#include <memory>

#include "app/results/AltUncDlg.h"
#include "app/results/AltUncWin.h"
#include "app/results/AssessmentSummary.h"
#include "app/results/CUncSumWin.h"
#include "app/results/CommentsSummary.h"
#include "app/results/SimOptsDlg.h"
#include "app/results/SummaryDlg.h"
#include "app/results/UncSumDlg.h"
#include "app/shell/DialogRegistry.h"

void RegisterUncertaintyDialogs() {
    RegisterDialog(kSimOptsDlg,
                   [](const DialogRequest& r) { return std::make_unique<SimOptsDlg>(r.parent); });
    RegisterDialog(kAltUncDlg,
                   [](const DialogRequest& r) { return std::make_unique<AltUncDlg>(r.parent); });
    RegisterDialog(kUncSumDlg,
                   [](const DialogRequest& r) { return std::make_unique<UncSumDlg>(r.parent); });
    RegisterDialog(kSummaryDlg,
                   [](const DialogRequest& r) { return std::make_unique<SummaryDlg>(r.parent); });
}

// As with the other view functions below, each call makes a separate view and keeps no pointer to
// it.
CView* NewAltUncWin() {
    return new AltUncWin;
}

CView* NewUncSumWin() {
    return new CUncSumWin;
}

CView* NewAssessmentSummary() {
    return new AssessmentSummary;
}

CView* NewCommentsSummary() {
    return new CommentsSummary;
}
