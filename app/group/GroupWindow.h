// GroupWindow: what the group-input devices use of the group question window while a
// question is open: its question, labels in its main picture, its edit boxes and its comment
// count. The group question window (QWin) implements it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class CQZNAssess;
class AskedQuestion;
class WtEdit;

namespace pxg {
class TLabel;
}

class GroupWindow {
public:
    virtual ~GroupWindow() = default;

    // The question the window shows; null when it has none.
    virtual AskedQuestion* Question() = 0;

    // A left-aligned label in the window's text colour, added to the main picture, which owns
    // it until FreeLabel or the window's next rebuild.
    virtual pxg::TLabel* AddTextLabel(int x, int y, int pointSize, std::u16string_view text) = 0;
    // Takes the label out of the main picture and deletes it.
    virtual void FreeLabel(pxg::TLabel* label) = 0;
    // Asks for a repaint of the whole window.
    virtual void Redraw() = 0;
    // Whether the window draws in black and white (patterns instead of colours).
    virtual bool BlackAndWhite() const = 0;
    // Shows "Comments = n" when the window has its comment-count line.
    virtual void ShowCommentCount(int n) = 0;
    // The tradeoff's text the window shows for a tradeoff question; empty when none.
    virtual std::u16string TradeoffText() const = 0;

    // Direct entry's edit boxes. Bounds apply to the edit boxes added afterwards.
    virtual void SetEditBounds(double low, double high) = 0;
    // A numeric edit box with control id 3000 + index, appended to the window's edit list.
    virtual WtEdit* AddWeightEdit(int x, int y, int width, int height, int index, double value) = 0;
    virtual void SetEditText(WtEdit* edit, std::u16string_view text) = 0;
    virtual int EditCount() const = 0;
    virtual WtEdit* EditAt(int index) const = 0;
    // Frees the pictures, deletes the edit boxes and buttons and lets the next drawing place
    // the controls again.
    virtual void ClearInput() = 0;
};

// How the devices find the group window behind the assessment view the model's interface
// hands them. The group question window installs it; until then no view is a group window.
extern std::function<GroupWindow*(CQZNAssess*)> groupWindowOf;
