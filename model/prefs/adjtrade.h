// adjtrade: changes a stored tradeoff of the current preference set until a further judgment
// holds under the weights the set's tradeoffs then imply.
#pragma once

class trade;

// j is the judgment (two members, four levels, equally preferred); t a tradeoff of the current
// set's tradeoff list. Moves one level of the MUF's stored tradeoff that links t's members
// until the overall utilities of j's two hypothetical alternatives are equal, and returns the
// matching tradeoff of the rebuilt list. Returns null after a report through the analysis'
// qzerror when t is not in the list or no adjustment is found (the stored tradeoff and the
// weights are then as before), and without a report when the user declines to convert a MUF
// whose weights do not come from tradeoffs.
trade* adjtrade(trade* j, trade* t);
