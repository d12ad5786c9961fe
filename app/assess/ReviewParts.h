// The balance beam, the category multipliers and the review windows of SUFs, MUFs, tradeoffs
// and weights, as the shell makes them.
#pragma once

class CView;

// A new view of the template (203 balance beam, 125 category multipliers, ...); null for
// templates that are not these windows'.
CView* NewReviewView(int templateId);
// Registers the utility calculator (338) and the review windows' options dialogs.
void RegisterReviewParts();
