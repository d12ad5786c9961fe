/*
 * Keeps the check state of buttons and reports its changes. Click makes the change the style calls
 * for through SetCheck, which sends a notice only when the value differs, and notifies the parent
 * last, so its handler already sees the new state.
 */
#include "platform/core/CButton.h"

#include "platform/core/Services.h"

void CStatic::SetRoomFor(std::vector<std::u16string> texts) {
    if (texts == room_) return;
    room_ = std::move(texts);
    // The room is measured with the text: the backend takes both in at once.
    NotifyChanged(platform::WindowChange::Text);
}

void CButton::SetCheck(int check) {
    if (check_ == check) return;
    check_ = check;
    NotifyChanged(platform::WindowChange::Content);
}

bool CButton::IsRadio() const {
    unsigned type = GetButtonStyle();
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool CButton::IsCheckBox() const {
    unsigned type = GetButtonStyle();
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

void CButton::Click() {
    if (!IsWindow() || !IsWindowEnabled()) return;
    switch (GetButtonStyle()) {
    case BS_AUTOCHECKBOX:
        SetCheck(check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Steps through 0, 1 and 2 and back: from 2, (2 + 1) % 3 gives 0.
        SetCheck((check_ + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        if (CWnd* parent = GetParent()) {
            for (CWnd* w : parent->GroupOf(this)) {
                auto* radio = dynamic_cast<CButton*>(w);
                // Other kinds of control in the group, plain radio buttons included, are left
                // alone.
                if (radio && radio != this && radio->GetButtonStyle() == BS_AUTORADIOBUTTON)
                    radio->SetCheck(BST_UNCHECKED);
            }
        }
        SetCheck(BST_CHECKED);
        break;
    default:
        break;
    }
    NotifyParent(BN_CLICKED);
}

void CButton::TakeStateFrom(CWnd& other) {
    // Set directly and not through SetCheck, so no change notice goes out.
    if (auto* b = dynamic_cast<CButton*>(&other)) check_ = b->check_;
}
