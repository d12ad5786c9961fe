// Document templates: which document, frame and view a window kind is made of, its document
// string, and the documents it made.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CCmdTarget.h"

class CDocument;
class CFrameWnd;
class CView;

// The frame decides the window's shape: a frame whose OnCreateClient makes one view from the
// context (a child frame), a static splitter, or anything else a frame class builds.
class CDocTemplate : public CCmdTarget {
public:
    using DocumentFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CFrameWnd*()>;
    using ViewFactory = std::function<CView*()>;

    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    CDocTemplate(int resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view);
    ~CDocTemplate() override;

    template <typename Doc, typename Frame, typename View, typename Template = CDocTemplate>
    static std::unique_ptr<Template> Make(int resourceId) {
        return std::make_unique<Template>(
            resourceId, [] { return static_cast<CDocument*>(new Doc); },
            [] { return static_cast<CFrameWnd*>(new Frame); },
            [] { return static_cast<CView*>(new View); });
    }

    int GetResourceId() const { return resourceId_; }
    // The document string: the string resource with the template's id, unless one was set.
    void SetDocString(std::u16string text) {
        docString_ = std::move(text);
        hasDocString_ = true;
    }
    std::u16string GetDocString() const;
    bool GetDocString(std::u16string& out, DocStringIndex index) const;
    // The file-dialog filter of the template ("Description|*.ext||"), empty when none.
    std::u16string GetFilter() const;
    const ViewFactory& GetViewFactory() const { return view_; }

    virtual CDocument* CreateNewDocument();
    // Constructs the frame, creates its window (which makes the view) on doc.
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, bool makeVisible = true);
    // A new document (empty path) or one read from path, in a new frame; null on failure.
    virtual CDocument* OpenDocumentFile(std::u16string_view path, bool makeVisible = true);
    virtual void SetDefaultTitle(CDocument* doc);

    void AddDocument(CDocument* doc);
    void RemoveDocument(CDocument* doc);
    const std::vector<CDocument*>& GetDocuments() const { return documents_; }
    bool SaveAllModified();
    void CloseAllDocuments(bool endSession);

private:
    int resourceId_;
    DocumentFactory document_;
    FrameFactory frame_;
    ViewFactory view_;
    std::vector<CDocument*> documents_;
    std::u16string docString_;
    bool hasDocString_ = false;
    int untitledCount_ = 0;
};

class CMultiDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
};
