// The numeric boxes typed into on drawings and in the label-probability dialog: WtEdit, a value
// between a lower and an upper bound (optionally whole), whose Tab, Shift+Tab, Up, Down and
// Enter commit the number and move to the next or previous box; and LProbEdit, the same checks
// for the five percentage boxes (ids 128 to 132) of the label-probability dialog.
#pragma once

#include "app/resources/PropertyDialogIds.h"
#include "app/views/BoxKeys.h"

// The group question window, in which a weight box takes group answers instead of checked
// numbers.
class GroupAnswerWindow {
public:
    virtual ~GroupAnswerWindow() = default;
    // The answer the group-input device files the box under.
    virtual void SetCurrentAnswer(int answer) = 0;
    // The kind of question shown (app/shell/QuestionKinds.h); a pairwise answer carries a
    // leading character.
    virtual int QuestionKind() const = 0;
    // The text the current answer's box shows for what is on record ("none" without an
    // answer): a box whose entry is refused shows it again.
    virtual std::u16string AnswerText() const = 0;
};

// The dialog that holds LProbEdit boxes: it hears which box the keys are in.
class LProbEditHost {
public:
    virtual ~LProbEditHost() = default;
    virtual void SetCurrentBox(int index) = 0;
};

class WtEdit : public BoxEdit {
public:
    static constexpr std::uint16_t classId = 408;

    // The label and window show the value with "%g"; index = control id - 3000.
    WtEdit(bool wholeNumber, double value, double lower, double upper, CWnd* parent, int id,
           const char16_t* text, int x, int y, int width, int height, int maxLength,
           bool multiLine);

    std::uint16_t isA() const override { return classId; }
    // Reads the typed number, checks it against the bounds (and the whole-number rule), keeps
    // it when it passes and shows the value with "%g". In a group question window the text is
    // a group answer ("none" gives 0) taken without checks. A text the user did not change is
    // the box's own showing of the value, rounded: the value stays exactly as it is.
    virtual double GetValue();
    // Whether the value is one the user typed: a reading replaced the value the box was made
    // with. A window takes a box that was only passed through as it is.
    bool Entered() const { return entered_; }
    // A box built anew in place of one whose entry was read and not yet taken keeps the entry.
    void KeepEntry(double entry) {
        value = entry;
        entered_ = true;
    }

    double lower;
    double upper;
    bool wholeNumber;
    bool busy = false;
    int index;

protected:
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    void OnSetFocus(CWnd* oldWnd) override;
    // A box that is left reads and checks its number, as Tab does.
    void CheckTyped() override { GetValue(); }
    bool Checking() const override { return busy; }

private:
    double GroupAnswer(GroupAnswerWindow& window, const std::u16string& text);
    // The number read from the user's text becomes the value; one that differs is an entry.
    void Enter(double read) {
        entered_ = entered_ || read != value;
        value = read;
    }

    bool entered_ = false;
};

class LProbEdit : public BoxEdit {
public:
    static constexpr std::uint16_t classId = 431;
    static constexpr int kFirstBox = IDC_LABEL_PROB_FIRST_BOX;
    static constexpr int kLastBox = 132;

    // index = control id - 128.
    LProbEdit(bool wholeNumber, double value, double lower, double upper, CWnd* parent, int id,
              const char16_t* text, int x, int y, int width, int height, int maxLength,
              bool multiLine);

    std::uint16_t isA() const override { return classId; }
    // As WtEdit's, without group answers.
    virtual double GetValue();

    double lower;
    double upper;
    bool wholeNumber;
    bool busy = false;
    int index;

protected:
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    void OnSetFocus(CWnd* oldWnd) override;
    // The dialog takes the box that ends its edit, even when the text came by the mouse.
    void CheckTyped() override;
    bool Checking() const override { return busy; }
};
