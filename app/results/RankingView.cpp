#include "app/results/RankingView.h"

#include "app/shell/CMainFrame.h"
#include "app/results/RankingShared.h"
#include "app/shell/ShellGlobals.h"
#include "base/format.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "platform/core/CFrameWnd.h"

bool RankingView::RankMemberGone() {
    return MemberGone(analysisShown, rankMember);
}

void RankingView::CloseForDeletedMember() {
    FreePictures();
    rankMember = nullptr;
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE);
}

std::u16string RankingView::MakeTitle() {
    if (!rankMember || RankMemberGone()) return title;
    return base::format(titleFormat,
                        titleByLongName ? rankMember->longname() : rankMember->name());
}

void RankingView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    if (hint == 1 && RankMemberGone()) {
        CloseForDeletedMember();
        return;
    }
    if (!rankMember && hint != 0) return; // closing already
    CMavQZNView::OnUpdate(sender, hint, hintObject);
}
