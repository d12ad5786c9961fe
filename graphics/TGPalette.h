// TGPalette: an owned, ordered list of TGColor that turns itself into a LOGPALETTE record.
#pragma once

#include "graphics/PXGObject.h"
#include "graphics/TGColor.h"
#include "graphics/TNSCollection.h"

#include <vector>

namespace pxg {

class TGPalette : public TNSCollection, public PXGObject {
public:
    TGPalette(int limit = 10, int delta = 10) : TNSCollection(limit, delta) {}
    ~TGPalette() override;

    uint16_t isA() const override { return ClassId::TGPalette; }
    // The palette takes the colour itself, not a copy.
    int insert(void* colour) override;
    void freeItem(void* colour) override;

    virtual TGPalette* Copy() const;
    void CopyFrom(const TGPalette* other);
    virtual int Add(TGColor* colour) { return insert(colour); }
    // Sets or clears flags bit 0 of the colour at index (0 to count - 1).
    virtual void SetAnimateFlag(int index, bool on);
    // The LOGPALETTE block (refreshed when stale), owned by the palette; null when none.
    virtual const uint8_t* Physical();
    virtual void Physicalize();
    virtual void atRemove(int index);
    virtual void atInsert(int index, TGColor* colour);
    virtual void atPut(int index, TGColor* colour);
    virtual void remove(TGColor* colour);
    // Forgets every colour without releasing it; the caller owns them then.
    virtual void removeAll();

    TGColor* colorAt(int index) const { return static_cast<TGColor*>(at(index)); }
    int physicalSize() const { return static_cast<int>(physical_.size()); }
    bool changed() const { return changed_ != 0; }

private:
    std::vector<uint8_t> physical_;
    int changed_ = 0;
};

// forEach actions: inserts a copy of colour into the palette given as data; writes the colour
// into the LOGPALETTE entry *cursor points to and advances the cursor.
void CopyColor(void* colour, void* palette);
void LoadColor(void* colour, void* cursor);

} // namespace pxg
