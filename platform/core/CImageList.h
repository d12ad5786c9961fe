// Image lists: pictures of one size kept by index, and the one drag image the program may
// show at a time, which follows the cursor over the screen while something is dragged.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/CWnd.h"
#include "platform/core/GdiObjects.h"

inline constexpr unsigned ILC_MASK = 0x0001;
inline constexpr unsigned ILC_COLOR32 = 0x0020;

class CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    ~CImageList();

    bool Create(int cx, int cy, unsigned flags, int initial, int grow);
    // Adds the picture (cut or padded to the list's size); the pixels of the mask colour show
    // what lies beneath. The new image's index, -1 when the list was not created.
    int Add(const platform::Image& image, COLORREF mask);
    int GetImageCount() const { return static_cast<int>(images_.size()); }
    // The picture at the index with its mask colour made transparent (its pixels are then
    // kTransparent), null for none.
    const platform::Image* GetImage(int index) const;
    static constexpr std::uint32_t kTransparent = 0xFF000000u;

    // ---- the drag image ----
    // Starts dragging the image with the hot spot (a point of the image that the cursor holds).
    bool BeginDrag(int image, CPoint hotSpot);
    // Shows the drag image with its hot spot at the point, in the window's coordinates (its
    // rectangle's top left corner is 0, 0), the screen's when the window is null; the window
    // stays locked until DragLeave.
    static bool DragEnter(CWnd* lock, CPoint point);
    // Moves the hot spot to the point, in the coordinates DragEnter named.
    static bool DragMove(CPoint point);
    // Hides the drag image.
    static bool DragLeave(CWnd* lock);
    static bool DragShowNolock(bool show);
    // Ends the drag: the drag image goes.
    static void EndDrag();

    // What shows: the drag image and the top left corner of it on the screen.
    struct DragState {
        bool dragging = false;
        bool shown = false;
        platform::Image image;
        CPoint hotSpot;
        CPoint topLeft;
    };
    static const DragState& Drag();

private:
    int cx_ = 0;
    int cy_ = 0;
    bool created_ = false;
    std::vector<platform::Image> images_;
};
