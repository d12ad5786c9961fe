// GoalBox: one node of the goals hierarchy diagram (a goal, measure or category). Constructing
// the root lays out the whole shown subtree at once; Draw puts it into the window's picture.
// Positions are node centres in drawing units, y down.
#pragma once

#include <memory>
#include <vector>

#include "model/core/QZObject.h"

#include "platform/core/WinTypes.h"

namespace pxg {
class TAligned;
class TLabel;
} // namespace pxg
class CQZGoalWin;
class CDC;
class namedclass;

class GoalBox : public QZObject {
public:
    static constexpr std::uint16_t kClassId = 275;

    // a and b are the first free position: horizontal display a = the leftmost slot's x and
    // b = the level's y; vertical display a = the level's x and b = the topmost slot's y. A
    // halfWidth of 0 takes the display's default.
    GoalBox(CQZGoalWin* window, namedclass* object, int a, int b, int level, int halfWidth);
    ~GoalBox() override;
    GoalBox(const GoalBox&) = delete;
    GoalBox& operator=(const GoalBox&) = delete;

    std::uint16_t isA() const override { return kClassId; }
    const char16_t* nameOf() const { return u"Goal Box"; }

    // Lines, shadows, shapes and labels of the subtree into the window's picture, with the
    // node rectangles and objects appended in drawing order; the largest centre y.
    int Draw();
    int Depth() const;
    // The widest name label of the boxes at the level, as fitted on the window's port.
    int MaxNameWidth(int atLevel) const;
    // The selection outline drawn on dc (already prepared with the view's mapping).
    void Highlight(CDC& dc) const;
    // The source's font into the object of this box and of every box under it.
    void CopyFontToAll(const namedclass* source);
    // The first box of the object in pre-order, or null.
    GoalBox* Find(const namedclass* target);
    // The box in this subtree whose child the box is, or null.
    GoalBox* ParentOf(const GoalBox* box);
    // The shape's half height: 50 horizontal, 35 vertical.
    int HalfHeight() const;

    int x = 0;
    int y = 0;
    namedclass* object;
    std::vector<std::unique_ptr<GoalBox>> children;
    int start = 0;
    int extent = 0;
    int halfWidth = 0;
    int textSize = 18;
    int level;
    CQZGoalWin* window;
    pxg::TAligned* nameLabel = nullptr;        // owned by the picture
    pxg::TAligned* descriptionLabel = nullptr; // owned by the picture

private:
    void LayOutChildren(int a, int b, int c);
    bool Expanded() const;
    bool HasChildren() const;
    int DrawLines(); // with the children's drawings; their largest centre y
    void DrawShape(bool shadow);
    void DrawLabels();
};

// Gives the label the colour (and, in the view's own font, bold type).
void ColourLabel(pxg::TLabel* label, COLORREF colour, bool bold);
