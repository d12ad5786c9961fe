// The parameter types of a port's window and printer associations, and a small value record.
#pragma once

#include "graphics/TPXGPort.h"

#include <array>
#include <memory>

namespace pxg {

class TGIcon;
class TPicture;

// Base for a platform's window. It owns its port, pictures, space, brush and icon; the operations
// that would reach the screen do nothing here and are left to overrides.
class TPXGWindow {
public:
    TPXGWindow();
    virtual ~TPXGWindow();
    TPXGWindow(const TPXGWindow&) = delete;
    TPXGWindow& operator=(const TPXGWindow&) = delete;

    // Only lets the port go from its device: the port object stays, so GetPort is still valid
    // afterwards. On a port that is not attached this does nothing.
    virtual void ShutDownWindow() { port_->Dissociate(); }
    virtual void Invalidate() {}
    virtual void GetDisplayRect(TMathRect*) {}
    // Gives (0, 0) so that the caller's point is defined; GetDisplayRect and GetGCursorPos leave
    // their arguments unchanged.
    virtual void GetPhysicalOffset(TGPoint* p) {
        if (p) p->SetXY(0, 0);
    }
    virtual void Scroll(const TGPoint*) {}
    virtual void SetBrush(const TGBrush* brush);
    virtual void SetClientRect(const TMathRect*) {}
    virtual void SetIcon(const TGIcon* icon);
    virtual void SetPicture(const TPicture* picture);
    virtual void SetSpace(const TGraphSpace* space);
    virtual void SetGCursor(TSymCursor) {}
    virtual void GetGCursorPos(TGPoint*) {}
    virtual void SetGCursorPos(const TGPoint*) {}
    virtual void FenceCursor(const TMathRect*) {}
    virtual void FreeCursor() {}
    virtual uint16_t isA() const { return ClassId::TPXGWindow; }
    virtual void GPaint(TPXGPort*, const TMathRect*) {}
    // Draws the window's icon, or the platform's default application icon, on port.
    virtual void PaintIcon(TPXGPort* port, const TMathRect* r);
    virtual TDCHandle AttachPort() { return nullptr; }
    virtual void DetachPort(TDCHandle) {}
    bool Create() { return true; }

    // The window keeps ownership of what the getters return. A pointer is dead once the matching
    // setter replaces the object, and brush and icon are null until set.
    TPXGPort* GetPort() const { return port_.get(); }
    TPicture* GetPicture() const { return picture_.get(); }
    TGraphSpace* GetSpace() const { return space_.get(); }
    TGBrush* GetBrush() const { return brush_.get(); }
    TGIcon* GetIcon() const { return icon_.get(); }

private:
    std::unique_ptr<TPXGPort> port_;
    std::unique_ptr<TPicture> picture_;
    // The constructor fills all three with empty pictures.
    std::array<std::unique_ptr<TPicture>, 3> morePictures_;
    std::unique_ptr<TGraphSpace> space_;
    int32_t word_ = 0;
    std::unique_ptr<TGBrush> brush_;
    std::unique_ptr<TGIcon> icon_;
};

class TPXGPrinter : public Obj {
public:
    TPXGPrinter();
    ~TPXGPrinter() override;

    uint16_t isA() const override { return ClassId::TPXGPrinter; }
    virtual TDCHandle AttachPort() { return nullptr; }
    virtual void DetachPort(TDCHandle) {}
    virtual bool Printit(int32_t) { return false; }
    // Stores a copy; null keeps the current space.
    virtual void SetSpace(const TGraphSpace* space);
    // Returns 0 and leaves pages.
    virtual int32_t CalcNumPages(int32_t& pages) { return static_cast<void>(pages), 0; }

    TGraphSpace* GetSpace() const { return space_.get(); }

private:
    int32_t word_ = 0;
    TGPoint point_;
    std::unique_ptr<TGraphSpace> space_;
};

struct TPXGStatic {
    virtual ~TPXGStatic() = default;
    virtual uint16_t isA() const { return ClassId::TPXGStatic; }
    // The braces set all 24 numbers to 0.
    std::array<std::array<int32_t, 3>, 8> triples{};
};

} // namespace pxg
