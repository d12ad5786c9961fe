// Static texts and buttons: push buttons, check boxes, radio buttons and group boxes.
#pragma once

#include <string>
#include <vector>

#include "platform/core/CWnd.h"

class CStatic : public CWnd {
public:
    // The texts the control will come to show: it takes, from the start, the room the largest
    // of them needs (each line as it stands), or more when its own text needs more, so that the
    // window it is in keeps its size as the text changes among them.
    void SetRoomFor(std::vector<std::u16string> texts);
    const std::vector<std::u16string>& RoomFor() const { return room_; }

private:
    std::vector<std::u16string> room_;
};

// The button type is the style's BS_ type. Automatic check boxes toggle and automatic radio
// buttons check themselves (and clear the others of their group) when clicked; plain ones
// leave that to the parent's BN_CLICKED handler.
class CButton : public CWnd {
public:
    int GetCheck() const { return check_; }
    void SetCheck(int check);
    unsigned GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
    void SetButtonStyle(unsigned style) { ModifyStyle(BS_TYPEMASK, style & BS_TYPEMASK); }
    bool IsRadio() const;
    bool IsCheckBox() const;
    // A click by the user (or BM_CLICK): the automatic styles change their state, then the
    // parent gets BN_CLICKED. Disabled buttons ignore it.
    void Click();

protected:
    void TakeStateFrom(CWnd& other) override;

private:
    int check_ = BST_UNCHECKED;
};
