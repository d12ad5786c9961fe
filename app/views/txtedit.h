// txtedit: the note box of the brainstorming window: the number boxes' moves between boxes
// (Tab, Shift+Tab, Up, Down, Enter), without a number.
#pragma once

#include "app/views/BoxKeys.h"

class txtedit : public BoxEdit {
public:
    static constexpr std::uint16_t classId = 430;

    // index = control id - 3000; the label shows labelText.
    txtedit(CWnd* parent, int id, const char16_t* text, int x, int y, int width, int height,
            int maxLength, const char16_t* labelText, bool multiLine);

    std::uint16_t isA() const override { return classId; }

    int index;

protected:
    void OnKeyDown(int key, int repeat, unsigned flags) override;
};
