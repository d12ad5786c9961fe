// directentry: the facilitator types every respondent's answer into an edit box of the group
// question window.
#pragma once

#include "app/group/grpinput.h"

class directentry : public grpinput {
public:
    std::uint16_t isA() const override;
    const char16_t* devname() override { return u"Edit"; }
    // One edit box per respondent, three to a row from (200, y), each with its name 150 to
    // the left; answered slots show their value as typed, the others "none". Returns the y
    // below the last row.
    int BeginInWindow(GroupWindow* window, int y) override;
    void endass() override;
    void clearinput() override;
    // "No setup needed."
    void setup(CWnd* parent) override;
};
