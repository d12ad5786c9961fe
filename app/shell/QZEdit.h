// QZEdit: the edit box that views and dialogs place in code, mirrored by a text label.
#pragma once

#include <memory>
#include <string>

#include "model/core/Obj.h"
#include "platform/core/CEdit.h"

class qznanalysis;

namespace pxg {
class TLabel;
}

// The creator owns the edit: it makes the window with CreateEdit, destroys it and deletes
// the object. The numeric and note boxes derive from it.
class QZEdit : public CEdit, public Obj {
public:
    static constexpr std::uint16_t classId = 406;
    static constexpr int savedTextSize = 256;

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
};
