// TGIcon: a graphic that shows one of the platform's icon resources at the standard icon size.
#pragma once

#include "graphics/TGraphic.h"

namespace pxg {

class TGIcon : public TGraphic {
public:
    TGIcon(int32_t x, int32_t y, uint16_t id);
    TGIcon(int32_t x = 0, int32_t y = 0, const char16_t* name = nullptr);

    uint16_t isA() const override { return ClassId::TGIcon; }
    TGIcon* Copy() const override;
    void CopyFrom(const TGIcon* other);
    // Moves the whole icon; an icon keeps its size.
    void SetOrigin(const TGPoint* p) override;
    void SetCorner(const TGPoint*) override {}
    void Scale(int32_t, int32_t) override {}
    void Draw(TPXGPort* port) override;

    virtual void SetResourceId(uint16_t id);
    virtual void SetResourceId(const char16_t* name);

    const TResourceId& ResourceId() const { return resource_; }
    // Set when the identifier is a name the icon copied (or no name at all).
    bool OwnsName() const { return ownsName_; }

private:
    TResourceId resource_;
    bool ownsName_ = false;
};

} // namespace pxg
