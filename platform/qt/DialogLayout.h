// How the controls of a dialog template are arranged on screen. Templates fix the controls,
// their order, kinds, texts and styles but not their geometry; the plan reads the usual shapes
// out of the order: a label before its field, radio buttons after their group box, the dialog's
// buttons at the bottom.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/core/WinTypes.h"

class CWnd;

namespace platform::qt {

struct LayoutItem {
    enum class Kind {
        Full,    // one control across the whole width
        Pair,    // a label and its field side by side
        Above,   // a label over a list, tree or multi-line edit
        Group,   // a group box with its members in children
        Row,     // items side by side: adjacent group boxes, a list with its buttons
        Buttons, // a row of push buttons inside the body
        Column,  // push buttons one under another, beside a list
    };
    Kind kind = Kind::Full;
    std::vector<int> controls; // template indexes, in order
    std::vector<LayoutItem> children;
};

struct DialogPlan {
    std::vector<LayoutItem> body;
    std::vector<int> buttons; // the row at the bottom, in template order
};

// Labels with more characters than this wrap onto several lines.
inline constexpr std::size_t kLongLabel = 48;

// The standard answers whose buttons go to the bottom row wherever the template lists them.
bool IsDialogButton(int id);

DialogPlan PlanDialog(const DialogTemplate& t);

// A text of a control that its room on screen cuts: the control's id and text, the size the
// text needs with the control's own parts (a box, a frame, margins), and the size it shows at,
// what its parents leave of it included.
struct ClippedText {
    int id = 0;
    std::u16string text;
    CSize needed;
    CSize shown;
};
// The texts of the labels, push buttons, check boxes, radio buttons, group boxes and drop
// lists among the window's controls, at any depth, that do not fit as they now show, and the
// edit boxes too low for a line of their text. Hidden controls and empty texts do not count.
std::vector<ClippedText> ClippedTexts(const CWnd& window);

} // namespace platform::qt
