/*
 * Makes one document template per row of a table of window kinds, all creating the same document
 * class. A template that lacks a frame or view factory takes its own route when opening: it
 * produces a bare document and reports a failure as null.
 */
#include "app/shell/CQznDocTemplate.h"

#include "app/shell/CQzn60Doc.h"
#include "platform/core/CFrameWnd.h"

namespace {

CDocument* NewDocument() {
    return new CQzn60Doc;
}

} // namespace

// Both factories must be set; one alone still leaves the template unavailable.
CQznDocTemplate::CQznDocTemplate(int resourceId, std::u16string windowName, FrameFactory frame,
                                 ViewFactory view)
    : CMultiDocTemplate(resourceId, NewDocument, frame, view), windowName_(std::move(windowName)),
      available_(frame && view) {}

CFrameWnd* CQznDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
    return available_ ? CMultiDocTemplate::CreateNewFrame(doc, other) : nullptr;
}

CDocument* CQznDocTemplate::OpenDocumentFile(std::u16string_view path, bool makeVisible) {
    if (available_) return CMultiDocTemplate::OpenDocumentFile(path, makeVisible);
    // The base class is bypassed here, so this path titles, fills and, on failure, deletes the
    // document itself.
    CDocument* doc = CreateNewDocument();
    if (!doc) return nullptr;
    bool ok = false;
    if (path.empty()) {
        SetDefaultTitle(doc);
        ok = doc->OnNewDocument();
    } else if (doc->OnOpenDocument(path)) {
        // The path is recorded after loading succeeded.
        doc->SetPathName(path);
        ok = true;
    }
    if (!ok) {
        delete doc;
        return nullptr;
    }
    return doc;
}

std::vector<std::unique_ptr<CQznDocTemplate>>
MakeDocTemplates(const std::vector<WindowKindSpec>& kinds) {
    std::vector<std::unique_ptr<CQznDocTemplate>> out;
    for (const WindowKindSpec& k : kinds)
        out.push_back(std::make_unique<CQznDocTemplate>(k.id, k.windowName, k.frame, k.view));
    return out;
}
