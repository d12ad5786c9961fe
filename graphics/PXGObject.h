// Root classes of the graphics library: Obj, the persistent PXGObject, and the 16-bit class ids.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pxg {

class pxgiostr;

// The value isA answers for each class; the picture stream stores these to recreate elements.
namespace ClassId {
inline constexpr uint16_t Obj = 0;
inline constexpr uint16_t PXGObject = 312;
inline constexpr uint16_t TGPoint = 330;
inline constexpr uint16_t TMathRect = 334;
inline constexpr uint16_t TGraphic = 335;
inline constexpr uint16_t TLabel = 336;
inline constexpr uint16_t TShape = 337;
inline constexpr uint16_t TPicture = 338;
inline constexpr uint16_t TLine = 339;
inline constexpr uint16_t TRectangle = 340;
inline constexpr uint16_t TGraphSpace = 341;
inline constexpr uint16_t TSubpicture = 342;
inline constexpr uint16_t TMavPort = 343;
inline constexpr uint16_t TGPen = 345;
inline constexpr uint16_t TGIcon = 346;
inline constexpr uint16_t TTextPen = 347;
inline constexpr uint16_t TGRegion = 348;
inline constexpr uint16_t TAligned = 349;
inline constexpr uint16_t TPolymark = 351;
inline constexpr uint16_t TMavColor = 352;
inline constexpr uint16_t TGColor = 353;
inline constexpr uint16_t TGBrush = 354;
inline constexpr uint16_t TQZTextPen = 355;
inline constexpr uint16_t TChooser = 356;
inline constexpr uint16_t TGEllipse = 357;
inline constexpr uint16_t TPolyshape = 358;
inline constexpr uint16_t TPolyline = 359;
inline constexpr uint16_t TRoundRect = 360;
inline constexpr uint16_t TSystemColor = 361;
inline constexpr uint16_t TGPalette = 362;
inline constexpr uint16_t TCurve = 363;
inline constexpr uint16_t TBezier = 364;
inline constexpr uint16_t TPointCollection = 365;
inline constexpr uint16_t TMavBitmap = 366;
inline constexpr uint16_t TGBitmap = 367;
inline constexpr uint16_t TPie = 368;
inline constexpr uint16_t TEllipticalArc = 369;
inline constexpr uint16_t TIndexColor = 370;
inline constexpr uint16_t TPolygon = 371;
inline constexpr uint16_t TPXGPort = 378;
inline constexpr uint16_t TPXGWindow = 379;
inline constexpr uint16_t TPXGPrinter = 380;
inline constexpr uint16_t TPXGStatic = 381;
inline constexpr uint16_t basearray = 389;
} // namespace ClassId

// Root of every class of the library. It lives in namespace pxg so that it never meets the
// model library's root of the same name in one program.
class Obj {
public:
    virtual ~Obj() = default;

    // Pictures are freed and built again whole, tens of thousands of graphics and the points of
    // their lines at a time: every object of the library lives in blocks kept for reuse.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    virtual uint16_t isA() const { return ClassId::Obj; }
    // Identity: true when other is this very object.
    virtual bool isEqual(const Obj* other) const { return other == this; }

protected:
    Obj() = default;
    Obj(const Obj&) = default;
    Obj& operator=(const Obj&) = default;
};

// Root of the persistent classes: each writes its fields after its base's, never its class id.
class PXGObject : public Obj {
public:
    uint16_t isA() const override { return ClassId::PXGObject; }
    virtual void write(pxgiostr& os) const;
    virtual void read(pxgiostr& is);

protected:
    PXGObject() = default;
    PXGObject(const PXGObject&) = default;
    PXGObject& operator=(const PXGObject&) = default;
};

} // namespace pxg
