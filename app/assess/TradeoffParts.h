// The tradeoff method's registrations with the shell: the pair dialog and the views of the
// tradeoff, consistency and interaction windows.
#pragma once

class CView;

// Registers the tradeoff pair dialog (340).
void RegisterTradeoffParts();
// A new view of the tradeoff windows' templates (132, 133, 135, 166 to 171); null for others.
CView* NewTradeoffView(int templateId);
