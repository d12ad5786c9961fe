// Building a piecewise SUF through points (level, utility): shared by the SUF kinds whose
// utilities are given per alternative or label (direct entry, AHP).
#pragma once

#include <vector>

class measure;
class suf;

struct sufpoint {
    double level;
    double utility;
    bool open = true; // not placed yet
};

// Places the points from the least to the most preferred level into the SUF's pieces (which
// the caller has reset to the one straight piece): each point splits the top piece, which
// runs from the previous point to the most preferred range end. Of points on the same level
// only the last one with the smallest utility is placed.
void placepoints(suf& s, std::vector<sufpoint>& pts, bool morebetter);

// placepoints when every point lies within the measure's range; false, placing nothing,
// otherwise.
bool placeinrange(suf& s, std::vector<sufpoint>& pts, measure* m);
