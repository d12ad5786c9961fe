// RankingView: the base of the windows that rank the alternatives on one member of the
// hierarchy: it keeps that member and closes the window when the member leaves the analysis.
#pragma once

#include "app/views/CMavQZNView.h"

class member;

class RankingView : public CMavQZNView {
public:
    // A deletion (hint 1) that took the rank member closes the window instead of rebuilding:
    // the member must not be used once it is gone.
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    // The caption: the title format with the rank member's long name (or its name).
    std::u16string MakeTitle() override;

    member* rankMember = nullptr;

protected:
    const char16_t* titleFormat = u"Ranking for %s";
    bool titleByLongName = true;

    // True when the rank member is no longer a goal or measure of the analysis.
    bool RankMemberGone();
    // Frees the pictures (they may name the member) and closes the frame.
    void CloseForDeletedMember();
};
