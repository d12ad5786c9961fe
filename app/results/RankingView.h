// RankingView: the base of the windows that rank the alternatives on one member of the
// hierarchy: it keeps that member, and the window closes when the member is deleted.
#pragma once

#include "app/views/CMavQZNView.h"

class member;

class RankingView : public CMavQZNView {
public:
    void ListShownObjects(ShownObjects& shown) override;

    // The caption: the title format with the rank member's long name (or its name).
    std::u16string MakeTitle() override;

    member* rankMember = nullptr;

protected:
    const char16_t* titleFormat = u"Ranking for %s";
    bool titleByLongName = true;
};
