// The mouse cursor and mouse capture of the graphic views.
#pragma once

class CWnd;

enum class ViewCursor { Arrow, Wait, Finger };

// Shows the cursor over the views; the last one asked for is remembered.
void SetViewCursor(ViewCursor cursor);
ViewCursor CurrentViewCursor();
// The mouse keeps reporting to the window while a button is held.
void CaptureMouse(CWnd& wnd);
void ReleaseMouse(CWnd& wnd);
