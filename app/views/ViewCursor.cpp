/*
 * Remembers the last cursor requested in one variable shared by all callers, Arrow at first.
 */
#include "app/views/ViewCursor.h"

namespace {

ViewCursor current = ViewCursor::Arrow;

} // namespace

void SetViewCursor(ViewCursor cursor) {
    current = cursor;
}

ViewCursor CurrentViewCursor() {
    return current;
}

void CaptureMouse(CWnd&) {}

void ReleaseMouse(CWnd&) {}
