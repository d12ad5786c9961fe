/*
 * Ties a ranking window to the member it ranks on, for its shown objects and its caption.
 */
#include "app/results/RankingView.h"

#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "model/core/member.h"

void RankingView::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    shown.Add(rankMember);
}

std::u16string RankingView::MakeTitle() {
    // Without a member the caption already set stays.
    if (!rankMember) return title;
    return base::format(titleFormat,
                        titleByLongName ? rankMember->longname() : rankMember->name());
}
