/*
 * Changes the hand-over slots together, so that the flag and the stored pointer tell
 * HeldTradeoffOwned who must delete the held tradeoff.
 */
#include "app/shell/TradeoffHandOver.h"

#include "model/prefs/trade.h"

trade* theHeldTradeoff = nullptr;
bool theTradeoffIsNew = false;
trade* theStoredTradeoff = nullptr;
trade* theConsistencyCopy = nullptr;
trade* theTradeoffToRevise = nullptr;
bool theTradeoffToReviseKnown = false;
std::int32_t theDirectMatch = 0;

void DestroyHeldTradeoff() {
    delete theHeldTradeoff;
    theHeldTradeoff = nullptr;
    theTradeoffIsNew = false;
    theStoredTradeoff = nullptr;
}

bool HeldTradeoffOwned() {
    return theHeldTradeoff && (theTradeoffIsNew || theStoredTradeoff);
}

// Overwrites the held pointer without deleting it, so an owned one must go through
// DestroyHeldTradeoff first.
void HoldCopyOf(trade* listed) {
    theStoredTradeoff = listed;
    theHeldTradeoff = listed ? listed->dup() : nullptr;
    theTradeoffIsNew = false;
}

void DestroyConsistencyCopy() {
    delete theConsistencyCopy;
    theConsistencyCopy = nullptr;
}
