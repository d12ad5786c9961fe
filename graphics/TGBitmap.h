// Bitmap graphics: TMavBitmap holds the geometry of a raster image in a picture, TGBitmap the
// device-independent bitmap itself, its BMP files and resources, and its device bitmap.
#pragma once

#include "graphics/TGraphSpace.h"
#include "graphics/TGraphic.h"
#include "graphics/TPXGDevice.h"

#include <memory>
#include <span>
#include <vector>

namespace pxg {

class TGPalette;

class TMavBitmap : public TGraphic {
public:
    TMavBitmap(int32_t left = 0, int32_t top = 0, int32_t right = 0, int32_t bottom = 0,
               TToolConstruct mode = 1);
    ~TMavBitmap() override;

    uint16_t isA() const override { return ClassId::TMavBitmap; }
    // (origin, corner) normalised, cut to the clip rectangle when there is one.
    void GetBoundsRect(TMathRect* out) const override;
    void Offset(const TGPoint* delta) override;
    void Scale(int32_t xPercent, int32_t yPercent) override;
    // Null selects the default pen or brush.
    void SetPen(const TGPen* pen) override { replacePen(pen); }
    void SetBrush(const TGBrush* brush) override { replaceBrush(brush); }
    void GetBoundsRegion(TGRegion* region) const override;
    void Draw(TPXGPort* port) override;
    void CopyFrom(const TMavBitmap* other);

    // The pixel size of the bounds through the bitmap's space.
    virtual void CalcDimensions();
    virtual void SetSpace(const TGraphSpace* space);
    virtual void SetClipRect(const TMathRect* r);
    virtual void GetDisplayRect(TMathRect* out);
    virtual void GetPhysicalOffset(TGPoint* p) const {
        if (p) p->SetXY(0, 0);
    }

    TGraphSpace* GetSpace() const { return space_.get(); }
    const TMathRect* GetClipRect() const { return clip_.get(); }

    // Non-zero for a colour bitmap; 0 for a monochrome one coloured by pen and brush.
    int32_t colorFlag = 0;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;

private:
    std::unique_ptr<TGraphSpace> space_;
    std::unique_ptr<TMathRect> clip_;
};

class TGBitmap : public TMavBitmap {
public:
    // The bytes "BM" that start a BMP file.
    static constexpr uint16_t fileType = 19778;

    TGBitmap(int32_t left = 0, int32_t top = 0, int32_t right = 0, int32_t bottom = 0,
             TToolConstruct mode = 1);
    ~TGBitmap() override;

    uint16_t isA() const override { return ClassId::TGBitmap; }
    TGBitmap* Copy() const override;
    // The image (pixels and header) is copied; the device bitmap is not.
    void CopyFrom(const TGBitmap* other);
    void SetPen(const TGPen* pen) override;
    void SetBrush(const TGBrush* brush) override;
    void FastDraw(TPXGPort* port) override;
    void Draw(TPXGPort* port) override;
    bool AsBitmap(TPXGPort* port, int32_t colour, TGBitmap* bitmap) override;

    // The device bitmap for dc, made anew each time; null without an image.
    virtual TBitmapHandle AsDDB(TDCHandle dc);
    virtual int32_t ColorTableSize(const uint8_t* header) const;
    virtual void FreeDDB();
    // The pixel rows, bottom row first; null without an image.
    virtual uint8_t* GetHBits();
    // Inserts a colour for each entry of the colour table into palette.
    virtual void GetPalette(TGPalette* palette) const;
    virtual void ParseDIBInfo(const uint8_t* header);
    virtual void ParseDDBInfo(const TDeviceBitmapInfo& info);
    virtual void SetDIBInfo();
    // Bytes of the pixel rows the header describes.
    virtual int32_t Size() const;
    virtual bool SaveBitmapFile(const char16_t* path) const;
    // False, leaving no image, for a file that is missing, no BMP, or damaged.
    virtual bool LoadBitmapFile(const char16_t* path, const TGraphSpace* space);
    virtual bool LoadBitmapResource(uint16_t id, const TGraphSpace* space,
                                    TInstanceHandle instance);
    virtual bool LoadBitmapResource(const char16_t* name, const TGraphSpace* space,
                                    TInstanceHandle instance);
    // A memory device context holding the bitmap, to draw into; DetachPort takes the bits back.
    virtual TDCHandle AttachPort();
    virtual void DetachPort(TDCHandle dc);
    // Takes over the image of a device bitmap the caller keeps (a pasted bitmap).
    virtual void ConvertClipDDB(TBitmapHandle bitmap, const TGraphSpace* space);
    virtual void GetDIB(TDCHandle dc);
    virtual void SetMonoColors();

    // Loads a packed DIB (header, colour table, pixels) held in memory; the bounds-checked
    // core of resource loading.
    bool LoadPackedDIB(std::span<const uint8_t> dib, const TGraphSpace* space);

    uint16_t bitsPixel = 1;
    // The device bitmap is made for each drawing and released after it.
    int32_t temporaryDDB = 1;

    std::span<const uint8_t> Header() const { return header_; }
    bool HasImage() const { return !header_.empty() && !bits_.empty(); }
    TBitmapHandle DeviceBitmap() const { return ddb_; }

private:
    void releaseImage();
    void takeExtentFromPixels(const TGraphSpace* space);
    bool loadFile(const char16_t* path, const TGraphSpace* space);

    std::vector<uint8_t> header_; // BITMAPINFOHEADER and colour table
    TBitmapHandle ddb_ = nullptr;
    std::vector<uint8_t> bits_;
    TBitmapHandle saved_ = nullptr;
};

// A new bitmap owned by the caller.
TGBitmap* makebitmap(int32_t left, int32_t top, int32_t right, int32_t bottom, TToolConstruct mode);

} // namespace pxg
