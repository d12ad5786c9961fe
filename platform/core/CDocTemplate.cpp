/*
 * Makes documents with their frames and views from three factories, and tracks the documents
 * without owning them. OpenDocumentFile drives the sequence: create and register the document,
 * load a frame on it, fill the document, then run the frame's initial update. The list here and
 * each document's template_ pointer mirror each other, so both change together in AddDocument and
 * RemoveDocument.
 */
#include "platform/core/CDocTemplate.h"

#include <algorithm>

#include "base/format.h"
#include "platform/core/CDocument.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CView.h"
#include "platform/core/Resources.h"

CDocTemplate::CDocTemplate(int resourceId, DocumentFactory document, FrameFactory frame,
                           ViewFactory view)
    : resourceId_(resourceId), document_(std::move(document)), frame_(std::move(frame)),
      view_(std::move(view)) {}

CDocTemplate::~CDocTemplate() {
    // Documents may outlive the template; their destructor calls RemoveDocument through template_,
    // so the pointer must be cleared here.
    for (CDocument* doc : documents_)
        doc->template_ = nullptr;
}

std::u16string CDocTemplate::GetDocString() const {
    return hasDocString_ ? docString_ : LoadResString(resourceId_);
}

// Fields are separated by newlines and counted from 0. For "\nDoc\nNew Doc" and docName (1), the
// first newline is at 0, so start is 1, end is 4 and out becomes "Doc". A missing field and an
// empty one both give false with out empty.
bool CDocTemplate::GetDocString(std::u16string& out, DocStringIndex index) const {
    std::u16string all = GetDocString();
    out.clear();
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = all.find(u'\n', start);
        if (start == std::u16string::npos) return false;
        ++start;
    }
    std::size_t end = all.find(u'\n', start);
    out = all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    return !out.empty();
}

std::u16string CDocTemplate::GetFilter() const {
    std::u16string name, ext;
    if (!GetDocString(name, filterName) || !GetDocString(ext, filterExt)) return {};
    return name + u"|*" + ext + u"||";
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (!document_) return nullptr;
    CDocument* doc = document_();
    if (doc) AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
    if (!frame_) return nullptr;
    CFrameWnd* frame = frame_();
    if (!frame) return nullptr;
    CCreateContext context;
    context.newView = view_;
    context.currentDoc = doc;
    context.newDocTemplate = this;
    context.currentFrame = other;
    if (!frame->LoadFrame(resourceId_, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame whose window came and went has deleted itself; one that never got a
        // window has not.
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, bool makeVisible) {
    if (frame) frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* doc) {
    std::u16string name;
    if (!GetDocString(name, docName)) name = u"Untitled";
    // The number is only previewed here: with a count of 2 the title ends in 3. OpenDocumentFile
    // advances the count once OnNewDocument succeeds, so a failed attempt does not use up a
    // number.
    doc->SetTitle(base::format(u"%s%d", name, untitledCount_ + 1));
}

CDocument* CDocTemplate::OpenDocumentFile(std::u16string_view path, bool makeVisible) {
    CDocument* doc = CreateNewDocument();
    if (!doc) return nullptr;
    bool autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = false; // a failing frame must not take the document with it
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        delete doc;
        return nullptr;
    }
    // OnNewDocument or OnOpenDocument may close the frame, so fail looks the handle up before
    // touching the pointer. It does not delete doc: an auto-deleting document goes when its last
    // view is removed.
    HWND frameHandle = frame->GetSafeHwnd();
    auto fail = [&] {
        if (CWnd::FromHandle(frameHandle) == frame) frame->DestroyWindow();
        return nullptr;
    };
    if (path.empty()) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) return fail();
        ++untitledCount_;
    } else {
        // The path is set only after a successful read, which keeps a file that failed to open out
        // of the recent list.
        if (!doc->OnOpenDocument(path)) return fail();
        doc->SetPathName(path);
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

void CDocTemplate::AddDocument(CDocument* doc) {
    if (!doc || std::find(documents_.begin(), documents_.end(), doc) != documents_.end()) return;
    // The old template must let go first, since its RemoveDocument clears template_, which is set
    // to this one below.
    if (doc->template_ && doc->template_ != this) doc->template_->RemoveDocument(doc);
    documents_.push_back(doc);
    doc->template_ = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
    if (std::erase(documents_, doc) > 0) doc->template_ = nullptr;
}

bool CDocTemplate::SaveAllModified() {
    for (CDocument* doc : std::vector<CDocument*>(documents_))
        if (!doc->SaveModified()) return false;
    return true;
}

void CDocTemplate::CloseAllDocuments(bool) {
    while (!documents_.empty()) {
        CDocument* doc = documents_.front();
        doc->OnCloseDocument();
        // A document that does not delete itself stays; stop tracking it so the loop ends.
        if (!documents_.empty() && documents_.front() == doc) RemoveDocument(doc);
    }
}
