// A drawing port for tests: records every device call as a line of text, finds points in
// regions by the members' bounds, and measures text with fixed metrics.
#pragma once

#include "graphics/pxgdll.h"

#include "base/text.h"

#include <string>
#include <vector>

namespace pxgtest {

// Order is left, top, right, bottom with single spaces, so TRectangle(0, 0, 1, 1) reads "0 0 1 1".
// Expected strings in the tests depend on this exact form.
inline std::string rectText(const pxg::TMathRect& r) {
    return std::to_string(r.Left()) + " " + std::to_string(r.Top()) + " " +
           std::to_string(r.Right()) + " " + std::to_string(r.Bottom());
}

// Nothing is painted: each override appends one line to calls, in call order. Tests compare those
// lines whole, so changing a name or a space here breaks their expectations.
class RecordingPort : public pxg::TPXGPort {
public:
    // Each character measures charWidth x lineHeight world units.
    static constexpr int32_t charWidth = 6;
    static constexpr int32_t lineHeight = 12;

    std::vector<std::string> calls;
    // When set, PointInRegion answers false whatever the region.
    bool refuseHits = false;
    // Counted before the refusal and null checks, so refused queries are included.
    int pointInRegionCalls = 0;

    void clear() { calls.clear(); }

    void DrawRect(pxg::TRectangle* r) override { record("DrawRect", r); }
    void DrawRoundRect(pxg::TRoundRect* r) override { record("DrawRoundRect", r); }
    void DrawLine(pxg::TLine* l) override { record("DrawLine", l); }
    void DrawEllipse(pxg::TGEllipse* e) override { record("DrawEllipse", e); }
    void DrawPie(pxg::TPie* p) override { record("DrawPie", p); }
    void DrawArc(pxg::TEllipticalArc* a) override { record("DrawArc", a); }
    // Logs how many members the region holds, not its bounds.
    void DrawRegion(pxg::TGRegion* r) override {
        calls.push_back("DrawRegion " + std::to_string(r->Count()));
    }
    void DrawPolyline(pxg::TPolyline* p) override { recordPoints("DrawPolyline", p); }
    void DrawPolygon(pxg::TPolygon* p) override { recordPoints("DrawPolygon", p); }
    void DrawBitmap(pxg::TGBitmap* b) override { record("DrawBitmap", b); }
    void DrawGIcon(pxg::TGIcon* i) override { record("DrawGIcon", i); }
    void DrawTxt(pxg::TLabel* l) override { drawText("DrawTxt", l); }
    void DrawAligned(pxg::TAligned* l) override { drawText("DrawAligned", l); }
    void InvalidateRectangle(const pxg::TMathRect* r, bool erase) override {
        calls.push_back(std::string("Invalidate ") + rectText(*r) + (erase ? " erase" : ""));
    }
    void InvertRegion(pxg::TGRegion* r) override {
        calls.push_back("InvertRegion " + std::to_string(r->Count()));
    }
    void DissociateBitmap() override { calls.push_back("DissociateBitmap"); }
    // Null is accepted here and logged as "none", whereas InvalidateRectangle dereferences its
    // rectangle and needs a real one.
    void SetUpdateRect(const pxg::TMathRect* r) override {
        calls.push_back("SetUpdateRect " + (r ? rectText(*r) : std::string("none")));
    }
    // The answer is fixed at 1 2 3 4, whatever SetUpdateRect was given.
    void GetUpdateRect(pxg::TMathRect* r) override {
        r->SetBounds(1, 2, 3, 4);
        calls.push_back("GetUpdateRect");
    }

    // Tests bounding boxes, not outlines: a point in the empty corner of an ellipse's box counts
    // as a hit. An empty region, a null region or a null point gives false.
    bool PointInRegion(pxg::TGRegion* region, const pxg::TGPoint* p) override {
        ++pointInRegionCalls;
        if (refuseHits || !region || !p) return false;
        for (int i = 0; i < region->Count(); ++i) {
            pxg::TMathRect b;
            region->At(i)->GetBoundsRect(&b);
            if (b.Contains(p)) return true;
        }
        return false;
    }

    // Five characters measure 5 * 6 = 30 wide and 12 high; a label without text gets height 0. The
    // size goes back into the label through FixSize.
    void FixText(pxg::TLabel* label) override {
        const pxg::TGPoint size(static_cast<int32_t>(label->TextLength()) * charWidth,
                                label->HasText() ? lineHeight : 0);
        label->FixSize(&size);
        calls.push_back("FixText");
    }

private:
    void record(const char* what, const pxg::TMathRect* r) {
        calls.push_back(std::string(what) + " " + rectText(*r));
    }
    void recordPoints(const char* what, pxg::TPolyshape* shape) {
        std::string line = what;
        // A null array leaves the name alone on the line; otherwise points follow as in
        // "DrawPolyline (0,0) (50,75) (100,0)".
        const pxg::TPhysPoint* points = shape->Physical();
        for (int i = 0; points && i < shape->Count(); ++i)
            line += " (" + std::to_string(points[i].x) + "," + std::to_string(points[i].y) + ")";
        calls.push_back(line);
    }
    void drawText(const char* what, pxg::TLabel* label) {
        // Measuring comes first, so a modified label logs "FixText" ahead of its draw line, and
        // the bounds printed below are read after FixSize.
        if (label->IsModified()) FixText(label);
        calls.push_back(std::string(what) + " " +
                        base::toUtf8(label->GetText() ? label->GetText() : u"") + " " +
                        rectText(*label));
    }
};

// Installs a device for the length of a test.
struct DeviceScope {
    explicit DeviceScope(pxg::TPXGDevice* device) { pxg::SetPXGDevice(device); }
    // Resets to no device instead of restoring an earlier one, so scopes must not be nested. A
    // copy would do this reset too early, hence the deleted copy operations.
    ~DeviceScope() { pxg::SetPXGDevice(nullptr); }
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;
};

// The bytes an object writes.
template <typename T> std::string bytesOf(T& object) {
    // Any type with a write taking a pxgiostr fits, const objects included, since T then deduces
    // as const.
    pxg::pxgbuf buffer;
    pxg::pxgiostr os(&buffer);
    object.write(os);
    return buffer.str();
}

// A byte string from a list of byte values.
inline std::string bytes(std::initializer_list<int> values) {
    std::string s;
    // Taking ints lets callers write 0xFF without a narrowing error; the cast keeps the low eight
    // bits. Zero bytes are kept like others.
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

inline std::string hex(const std::string& s) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Must be unsigned: a negative char would make c >> 4 a negative index. Byte 4 becomes "04",
    // with spaces only between bytes.
    for (unsigned char c : s) {
        if (!out.empty()) out.push_back(' ');
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

} // namespace pxgtest
