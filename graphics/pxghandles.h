// Opaque handles of device objects. The library only passes them between a platform port and
// the device hooks, which alone know what they point to.
#pragma once

#include <cstdint>
#include <string>

namespace pxg {

struct TRegionObject;
struct TBrushObject;
struct TCursorObject;
struct TFontObject;
struct TBitmapObject;
struct TDCObject;
struct TModuleObject;

using TRegionHandle = TRegionObject*;
using TBrushHandle = TBrushObject*;
using TCursorHandle = TCursorObject*;
using TFontHandle = TFontObject*;
using TBitmapHandle = TBitmapObject*;
using TDCHandle = TDCObject*;
using TInstanceHandle = TModuleObject*;

// A resource identifier: none, a 16-bit integer resource id, or a wide resource name.
class TResourceId {
public:
    TResourceId() = default;
    static TResourceId fromId(uint16_t id) {
        TResourceId r;
        r.kind_ = Kind::Id;
        r.id_ = id;
        return r;
    }
    static TResourceId fromName(std::u16string name) {
        TResourceId r;
        r.kind_ = Kind::Name;
        r.name_ = std::move(name);
        return r;
    }

    bool isNone() const { return kind_ == Kind::None; }
    bool isId() const { return kind_ == Kind::Id; }
    bool isName() const { return kind_ == Kind::Name; }
    uint16_t id() const { return id_; }
    const std::u16string& name() const { return name_; }

    bool operator==(const TResourceId&) const = default;

private:
    enum class Kind { None, Id, Name };
    Kind kind_ = Kind::None;
    uint16_t id_ = 0;
    std::u16string name_;
};

} // namespace pxg
