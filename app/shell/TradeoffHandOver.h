// The tradeoff hand-over: the values the tradeoff, interaction and consistency windows and the
// main frame's tradeoff commands pass to each other, and who owns the tradeoffs they name.
//
// - theHeldTradeoff: the tradeoff the windows work on. While theTradeoffIsNew is set it is
//   owned here (no MUF lists it) and every discard destroys it with DestroyHeldTradeoff. Once
//   a MUF's tradeoff list takes it, theTradeoffIsNew is cleared and the MUF owns it. In a
//   consistency check it is a copy made by the check and owned here.
// - theStoredTradeoff: the tradeoff of a MUF's list that a reviewed held tradeoff was copied
//   from (null for a new one). The windows change only the copy, which is owned here; the
//   listed tradeoff changes when the review is kept, and leaves its list on Delete.
// - theConsistencyCopy: a copy of the held tradeoff for a consistency adjustment; owned here
//   from command 577 (state 7) to the end of the adjustment (578 or 579), or until the
//   consistency window that adjusts by it closes.
// - theTradeoffToRevise: a tradeoff of a MUF's list (never owned here).
#pragma once

#include <cstdint>

class trade;

extern trade* theHeldTradeoff;
extern bool theTradeoffIsNew;
extern trade* theStoredTradeoff;
extern trade* theConsistencyCopy;
extern trade* theTradeoffToRevise;
extern bool theTradeoffToReviseKnown;
// 1 when a consistency check found a stored tradeoff of its two members.
extern std::int32_t theDirectMatch;

// Destroys the held tradeoff (its destructor runs) and clears the slot, the new flag and the
// stored tradeoff. Only for a held tradeoff this hand-over owns.
void DestroyHeldTradeoff();
// Whether the hand-over owns the held tradeoff: a new one or a reviewed copy.
bool HeldTradeoffOwned();
// The held tradeoff becomes a working copy of the listed tradeoff, which it remembers.
void HoldCopyOf(trade* listed);
// Destroys the consistency copy and clears the slot.
void DestroyConsistencyCopy();
