// QZEdit: the edit box that views and dialogs place in code, mirrored by a text label.
#pragma once

#include <memory>
#include <string>

#include "model/core/Obj.h"
#include "platform/core/CEdit.h"

class QZEdit;
class qznanalysis;

namespace pxg {
class TLabel;
}

// The window a box stands in hears when the box gets the focus and when the user leaves it.
// Leaving a box by any means (Tab, Enter, a click into another box, a button or the drawing)
// hands the box to the window, which takes or refuses its text exactly as the box's Tab does.
class QZEditHost {
public:
    virtual ~QZEditHost() = default;
    virtual void EditFocused(QZEdit& box) = 0;
    // Called from the box's own focus handler: the window must not destroy the box here, only
    // note it and take it once the handler has returned.
    virtual void EditLeft(QZEdit& box) = 0;
};

// The creator owns the edit: it makes the window with CreateEdit, destroys it and deletes
// the object. The numeric and note boxes derive from it.
class QZEdit : public CEdit, public Obj {
public:
    static constexpr std::uint16_t classId = 406;
    static constexpr int savedTextSize = 256;
    // The command a box posts to a parent that is no QZEditHost when its edit ends.
    static constexpr int kEditEnded = 208;

    // The maximum length is not applied: the box does not limit its text.
    QZEdit(CWnd* parent, int controlId, const char16_t* text, int x, int y, int width, int height,
           int maxLength, bool multiLine);
    ~QZEdit() override;

    std::uint16_t isA() const override { return classId; }

    // Sets the label's text, then the window's.
    virtual void SetText(const char16_t* text);
    // Drops leading CR and LF characters and ends the text before the first remaining CR and
    // before the first remaining LF, in place; the buffer holds capacity characters.
    virtual void TrimLineBreaks(char16_t* buffer, int capacity);
    virtual bool Create(unsigned style, const CRect& rect, CWnd* parent, int id);
    // Makes the window: a bordered child tab stop that scrolls, multi-line with Enter when
    // the flag says so.
    bool CreateEdit();
    // What leaving the box does, for a box that keeps the focus (its window closes, or runs a
    // command of its own): the box checks its text and is handed to its window.
    void Leave();

    double value = 0.0;
    pxg::TLabel* label; // owned; always holds the text the box shows
    qznanalysis* analysis;
    CWnd* parent;
    int controlId;
    std::u16string initialText;
    CRect rect;
    bool multiLine;
    char16_t savedText[savedTextSize] = {};
    bool textSaved = false;
    bool keepFocus = false;

    // True while the box's own check runs: a message it shows takes the focus, which is no
    // leaving, and runs the loop in which the host may hear of other boxes.
    virtual bool Checking() const { return false; }

protected:
    // The host hears of the focus; a box that is left checks its text (CheckTyped) and is handed
    // to the host, or command 208 is posted to a parent that is no host.
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    // The box's own reading of its text when it is left (a numeric box checks its number).
    virtual void CheckTyped() {}
    // The parent as the host of its boxes; null for a parent that is none.
    QZEditHost* Host() const;
    // Hands the box to the host (or posts 208 to the parent) as its leaving does.
    void EndEdit();
};
