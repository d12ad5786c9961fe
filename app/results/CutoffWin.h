// CutoffWin: the alternatives that fail one or more cutoffs and, under each, the measures
// whose cutoffs it fails and why; the same list as text.
#pragma once

#include <string>

#include "app/views/CMavQZNView.h"
#include "app/views/RankingShared.h"

class CutoffWin : public CMavQZNView {
public:
    CutoffWin();

    void OnInitialUpdate() override;
    void BuildPicture() override;
    strvect* GetTextLines() override;

    // The picture's line for a failure: labels for a labelled measure, numbers otherwise.
    static std::u16string PictureLine(analysis& a, const CutoffFailure& f);
    // The text's line: numbers for every measure.
    static std::u16string TextLine(const CutoffFailure& f);
    // "<name> failed <n> cutoff", with "s" from two failures on.
    static std::u16string Heading(alter* x, int failures);

private:
    // The alternatives in the window's order.
    std::vector<int> Order();
};
