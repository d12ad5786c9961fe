// The keys the edit boxes on drawings share: which keys move between boxes, and the move.
#pragma once

#include "app/shell/QZEdit.h"
#include "platform/core/WinTypes.h"

class CQZNAssess;
class CWnd;

enum class BoxKey { kOther, kTab, kUp, kDown, kEscape };

// Tab (Shift+Tab counts as Up), Up, Down and Escape; anything else is kOther.
BoxKey BoxKeyOf(int key);
// Copies the window's text (at most 255 characters) into the saved text and marks it saved.
void SaveBoxText(QZEdit& box);
// After the box's own work for the key: Tab saves the box's text and goes to the next box
// (control id + 1), Up to the previous one (from the first box to the last of the view's
// boxes), Down to the next; a missing box means the first (id 3000). The box moved to gets the
// focus with its text selected and becomes the view's refocus id; the view then takes the box
// left (UpdateActiveEdit, which puts the saved text back), as for every box left. Escape moves
// nowhere.
void MoveAmongBoxes(QZEdit& box, CQZNAssess* view, BoxKey key);
// Enter acts as Tab; Delete goes to the box at once and ends there, so no accelerator of the
// frame takes it. True when the message was taken.
bool PreTranslateBoxKeys(CWnd& box, MSG* msg);

// The boxes that move among each other: Tab characters are dropped (the key moves instead),
// Enter acts as Tab and Delete stays in the box.
class BoxEdit : public QZEdit {
public:
    using QZEdit::QZEdit;

protected:
    void OnChar(int ch, int repeat, unsigned flags) override;
    bool PreTranslateMessage(MSG* msg) override { return PreTranslateBoxKeys(*this, msg); }
};
