// Representatives of MUF members (SMART and AHP MUFs): a sub-goal member may be assessed
// through a member below it, whose share within the sub-goal converts its value back.
#pragma once

#include <vector>

#include "model/core/typedarrs.h"

class analysis;
class member;
class muf;
class qzint;

// Weights from one value per member (swing points, priorities): a member that represents
// itself gets value / S, one represented by r gets value / (b S), b being r's overall weight
// within the member's sub-goal (from that sub-goal's MUF, allocated with share 1), S the sum of
// the converted values. Members whose representative has no positive share, or whose sub-goal
// has no MUF of its own, keep their weight. False, changing nothing, when S is 0.
bool weightsfromreps(muf& m, const memberarr& reps, const std::vector<double>& values);

// The unique numbers of the representatives (-1 for a missing one); a new vector.
qzint* uniquesof(const memberarr& reps);

// The member pasted from the object recorded with the unique number (which the paste raised by
// 10000); null when there is none.
member* pastedmember(analysis* a, int recorded);

// The pasted object standing for recorded representative i (unique number plus 10000) when it
// is a member of the analysis; the fallback otherwise.
member* pastedrep(analysis* a, const qzint& ids, int i, member* fallback);

// A member about to be deleted gives way to its parent wherever it represents a member.
void repsgiveway(memberarr& reps, member* m);
