// Mouse cursors: the system's standard cursors, the named cursors a program registers as
// resources, the cursor the program sets, and the wait cursor shown during long work.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The shapes a cursor takes. A program's own cursor resources are registered under their names
// as one of these (ResourceTable::AddCursor), so a new named cursor needs only its entry there.
enum class CursorShape : int {
    Arrow,
    IBeam,
    Wait,
    Cross,
    UpArrow,
    SizeNWSE,
    SizeNESW,
    SizeWE,
    SizeNS,
    SizeAll,
    No,
    Hand, // a pointing hand
    AppStarting,
    OpenHand,
    ClosedHand, // a hand gripping what it drags
};

// Holds back showing cursor changes while it lives (one piece of mouse input), so a window that
// resets the cursor and then sets its own makes the screen show only the last.
class CursorBatch {
public:
    CursorBatch();
    ~CursorBatch();
    CursorBatch(const CursorBatch&) = delete;
    CursorBatch& operator=(const CursorBatch&) = delete;
};

// Whether the wait cursor shows (CWaitCursor is alive).
bool Waiting();
// Starts and ends showing the wait cursor; nested pairs count.
void BeginWaitCursor();
void EndWaitCursor();

} // namespace platform

// The standard cursors' ids, as LoadCursor takes them with no module.
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_UPARROW = 32516;
inline constexpr int IDC_SIZENWSE = 32642;
inline constexpr int IDC_SIZENESW = 32643;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;
inline constexpr int IDC_SIZEALL = 32646;
inline constexpr int IDC_NO = 32648;
inline constexpr int IDC_HAND = 32649;
inline constexpr int IDC_APPSTARTING = 32650;

// A cursor, or none (what loading an unknown cursor gives).
class HCURSOR {
public:
    constexpr HCURSOR() = default;
    constexpr explicit HCURSOR(platform::CursorShape shape) : shape_(shape), set_(true) {}
    constexpr explicit operator bool() const { return set_; }
    constexpr platform::CursorShape Shape() const { return shape_; }
    friend constexpr bool operator==(HCURSOR, HCURSOR) = default;

private:
    platform::CursorShape shape_ = platform::CursorShape::Arrow;
    bool set_ = false;
};

// A standard cursor by its IDC_ id (no module); none for an unknown id.
HCURSOR LoadCursor(std::nullptr_t, int standardId);
// A cursor resource of the program by its name ("finger"); none when it has no such cursor.
HCURSOR LoadCursor(std::u16string_view resourceName);
// Makes the cursor the one shown over the window under the mouse (none hides it); returns the
// previous one. While the wait cursor shows, the cursor set shows once it ends.
HCURSOR SetCursor(HCURSOR cursor);
// The cursor showing: the wait cursor while it shows, else the one set last.
HCURSOR GetCursor();

// Shows the wait cursor from construction to destruction; the cursor shown before comes back.
class CWaitCursor {
public:
    CWaitCursor() { platform::BeginWaitCursor(); }
    ~CWaitCursor() { platform::EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows the wait cursor again after something (a message box) may have changed it.
    void Restore();
};
