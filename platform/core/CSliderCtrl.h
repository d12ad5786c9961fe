// Trackbars (sliders), stand-alone scroll bars and up-down (spin) buttons: a position within a
// range that the user moves, reported to the parent as WM_HSCROLL or WM_VSCROLL with a scroll
// code, or for the up-down button as the WM_NOTIFY UDN_DELTAPOS.
#pragma once

#include <string>

#include "platform/core/CCmdTarget.h"
#include "platform/core/CWnd.h"

// Trackbar codes (the scroll-bar codes' values).
inline constexpr int TB_LINEUP = 0;
inline constexpr int TB_LINEDOWN = 1;
inline constexpr int TB_PAGEUP = 2;
inline constexpr int TB_PAGEDOWN = 3;
inline constexpr int TB_THUMBPOSITION = 4;
inline constexpr int TB_THUMBTRACK = 5;
inline constexpr int TB_TOP = 6;
inline constexpr int TB_BOTTOM = 7;
inline constexpr int TB_ENDTRACK = 8;
// Trackbar styles.
inline constexpr unsigned TBS_VERT = 0x0002;
inline constexpr unsigned TBS_TOOLTIPS = 0x0100;
// Scroll-bar style: a vertical bar (a horizontal one without it).
inline constexpr unsigned SBS_VERT = 0x0001;

// A trackbar. Its position stays within the range. The user's moves (UserMoveTo, UserKey)
// change the position and notify the parent: WM_HSCROLL (WM_VSCROLL with TBS_VERT) with the
// code in the low word, the position in the high word for thumb codes, and the slider's handle.
// A buddy window shows nothing by itself: the owner keeps its text in step.
class CSliderCtrl : public CWnd {
public:
    using CWnd::Create;
    bool Create(unsigned style, const CRect& rect, CWnd* parent, int id) {
        return Create({}, style, rect, parent, id);
    }

    void SetRange(int low, int high, bool redraw = false);
    void SetRangeMin(int low, bool redraw = false) { SetRange(low, max_, redraw); }
    void SetRangeMax(int high, bool redraw = false) { SetRange(min_, high, redraw); }
    int GetRangeMin() const { return min_; }
    int GetRangeMax() const { return max_; }
    void SetPos(int pos); // kept within the range; no notification
    int GetPos() const { return pos_; }
    int SetLineSize(int size); // the old size
    int GetLineSize() const { return line_; }
    int SetPageSize(int size);
    int GetPageSize() const { return page_; }
    // The window beside the slider (left or above when left, else right or below); the one it
    // replaces, or null.
    CWnd* SetBuddy(CWnd* buddy, bool left = true);
    CWnd* GetBuddy(bool left = true) const;
    // The tooltip a TBS_TOOLTIPS slider shows while its thumb moves: the position.
    std::u16string GetToolTipText() const;

    // The user drags the thumb to pos (thumb track, thumb position, end track), or presses an
    // arrow, Page, Home or End key (line, page, top or bottom moves, then end track).
    void UserMoveTo(int pos);
    void UserKey(int virtualKey);
    // A drag in two steps, as the mouse gives it: the thumb follows (thumb track only) and,
    // when let go, the position and the end of the track are reported.
    void UserTrack(int pos);
    void UserReleaseThumb();
    // Whether the thumb is being dragged (between UserTrack and its release).
    bool Tracking() const { return tracking_; }

protected:
    void TakeStateFrom(CWnd& other) override;
    // A drag cut short (a message box opens, the program loses activation) puts the thumb back
    // where the drag began and ends the track: the owner never hears a position it was not
    // given when the thumb was let go.
    void OnCancelMode() override;

private:
    void Notify(int code, int pos);
    void MoveBy(int delta, int code);

    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int line_ = 1;
    int page_ = 20;
    bool tracking_ = false;
    int trackStart_ = 0;
    HWND leftBuddy_{};
    HWND rightBuddy_{};
};

// A stand-alone scroll bar control. Its position stays within min to max - page + 1 (with a
// page of 0, within min to max). The user's moves send WM_VSCROLL (SBS_VERT) or WM_HSCROLL to
// the parent with the code, the thumb position for thumb codes, and the bar's handle; the
// owner sets the position itself, as Windows leaves it to the owner.
class CScrollBar : public CWnd {
public:
    using CWnd::Create;
    bool Create(unsigned style, const CRect& rect, CWnd* parent, int id) {
        return Create({}, style, rect, parent, id);
    }

    void SetScrollRange(int low, int high, bool redraw = true);
    void GetScrollRange(int* low, int* high) const;
    int SetScrollPos(int pos, bool redraw = true); // the old position
    int GetScrollPos() const { return pos_; }
    void SetPageSize(int page); // 0: no page
    int GetPageSize() const { return page_; }
    int GetScrollLimit() const; // the largest position

    // The user clicks an arrow or the track beside the thumb (SB_LINEUP ... SB_PAGEDOWN),
    // presses Home or End (SB_TOP, SB_BOTTOM), or drags the thumb (track then position);
    // SB_ENDSCROLL follows each.
    void UserScroll(int code);
    void UserDragTo(int pos);

protected:
    void TakeStateFrom(CWnd& other) override;

private:
    void Notify(int code, int pos);

    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int page_ = 0;
};

// The up-down button's notification: the parent may refuse the change by answering non-zero.
inline constexpr int UDN_DELTAPOS = -722;
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;   // the position before the change
    int iDelta = 0; // the proposed change
};

// An up-down button pair. Its default range runs from 100 at the top to 0 at the bottom, as on
// Windows, so the upper arrow proposes a change of -1 and the lower one +1. Each user click
// sends UDN_DELTAPOS to the parent first; unless the parent refuses, the position moves within
// the range.
class CSpinButtonCtrl : public CWnd {
public:
    using CWnd::Create;
    bool Create(unsigned style, const CRect& rect, CWnd* parent, int id) {
        return Create({}, style, rect, parent, id);
    }

    void SetRange32(int low, int high);
    void GetRange32(int& low, int& high) const;
    int SetPos32(int pos); // the old position
    int GetPos32() const { return pos_; }

    // The user clicks the upper (up true) or the lower arrow.
    void UserClick(bool up);

protected:
    void TakeStateFrom(CWnd& other) override;

private:
    int low_ = 100;
    int high_ = 0;
    int pos_ = 0;
};
