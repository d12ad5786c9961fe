// The document templates of the program's window kinds; the table of the kinds is the
// program's (app/program/WindowKinds.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/CDocTemplate.h"

// A template of one window kind over the one document class. A kind whose view (or frame)
// is not part of the program yet is "not available": its template still exists, makes
// documents, and makes no frames.
class CQznDocTemplate : public CMultiDocTemplate {
public:
    CQznDocTemplate(int resourceId, std::u16string windowName, FrameFactory frame,
                    ViewFactory view);

    bool IsAvailable() const { return available_; }
    // What the user calls the window, for messages.
    const std::u16string& GetWindowName() const { return windowName_; }

    CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other) override;
    // With no view to show, a new or opened document is made without a window.
    CDocument* OpenDocumentFile(std::u16string_view path, bool makeVisible = true) override;

private:
    std::u16string windowName_;
    bool available_;
};

// One row of the table of window kinds.
struct WindowKindSpec {
    int id;                           // template and string resource id, also the view id
    const char16_t* viewClass;        // the view class the template makes
    const char16_t* windowName;       // what the user calls the window
    CDocTemplate::FrameFactory frame; // null while the frame class is not available
    CDocTemplate::ViewFactory view;   // null while the view class is not available
};

// The templates of a table of window kinds, in its order.
std::vector<std::unique_ptr<CQznDocTemplate>>
MakeDocTemplates(const std::vector<WindowKindSpec>& kinds);
