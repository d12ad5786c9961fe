/*
 * Keeps a document's views, title, path and save state in step, and decides when the document
 * closes. Adding or removing a view ends in OnChangedViewList, which refreshes the frame titles
 * or, once the last view is gone, closes an auto-deleting document. OnCloseDocument destroys the
 * frames first, then the contents, and finally perhaps the object itself. Saving goes through
 * DoSave, which asks for a file name when it has none.
 */
#include "platform/core/CDocument.h"

#include <algorithm>

#include "base/format.h"
#include "platform/core/CDocTemplate.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CView.h"
#include "platform/core/CWinApp.h"
#include "platform/core/CommonDialogs.h"

CDocument::CDocument() = default;

CDocument::~CDocument() {
    // Views outliving their document (owned elsewhere) must not point at it.
    for (CView* view : views_)
        view->m_pDocument = nullptr;
    if (template_) template_->RemoveDocument(this);
}

const CommandMap& CDocument::GetCommandMap() const {
    using M = CommandMap;
    static const M map(CCmdTarget::GetCommandMap(),
                       {
                           M::On(ID_FILE_SAVE, &CDocument::OnFileSave),
                           M::On(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs),
                           M::On(ID_FILE_CLOSE, &CDocument::OnFileClose),
                       });
    return map;
}

bool CDocument::OnCmdMsg(int id, int code, CmdArgs& args) {
    if (DispatchFromMap(id, code, args)) return true;
    return template_ && template_->OnCmdMsg(id, code, args);
}

void CDocument::SetTitle(std::u16string_view title) {
    title_ = std::u16string(title);
    for (CView* view : views_)
        if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(true);
}

void CDocument::SetPathName(std::u16string_view path, bool addToRecentFiles) {
    path_ = std::u16string(path);
    // "/home/plan.txt" gets the title "plan.txt"; a path without a slash is used whole.
    std::size_t slash = path_.find_last_of(u'/');
    SetTitle(slash == std::u16string::npos ? path_ : path_.substr(slash + 1));
    if (addToRecentFiles && !path_.empty())
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path_);
}

void CDocument::AddView(CView* view) {
    if (!view || std::find(views_.begin(), views_.end(), view) != views_.end()) return;
    // A view belongs to one document at a time. Taking the last view from an auto-deleting
    // document closes and deletes that document.
    if (view->m_pDocument) view->m_pDocument->RemoveView(view);
    views_.push_back(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
    auto it = std::find(views_.begin(), views_.end(), view);
    if (it == views_.end()) return;
    views_.erase(it);
    view->m_pDocument = nullptr;
    // This may delete the document, so no member may be used after it.
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    // While closing_ is set, OnCloseDocument is already emptying the list and must not be started
    // again from here.
    if (views_.empty() && m_bAutoDelete && !closing_) {
        OnCloseDocument();
        return;
    }
    for (CView* view : views_)
        if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(true);
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    // A view may close (and remove itself) while it updates; walk a copy and skip the gone.
    std::vector<CView*> views = views_;
    for (CView* view : views) {
        if (view == sender) continue;
        if (std::find(views_.begin(), views_.end(), view) == views_.end()) continue;
        view->OnUpdate(sender, hint, hintObject);
    }
}

bool CDocument::OnNewDocument() {
    // Contents go before the flag is cleared, so an override of DeleteContents that marks the
    // document modified does not leave it so. The emptied path makes the next save ask for a name.
    DeleteContents();
    path_.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(std::u16string_view) {
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

// The base version writes nothing and reports success; a derived document has to do the writing.
bool CDocument::OnSaveDocument(std::u16string_view) {
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument() {
    if (closing_) return;
    closing_ = true;
    bool autoDelete = m_bAutoDelete;
    m_bAutoDelete = false; // the frames going away must not delete us half-way
    while (!views_.empty()) {
        CView* view = views_.front();
        std::size_t before = views_.size();
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->DestroyWindow();
        else
            view->DestroyWindow();
        // A destroyed view normally takes itself off the list. If the list is unchanged, the view
        // is removed by hand, or the loop would never end.
        if (views_.size() == before && !views_.empty() && views_.front() == view) RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    closing_ = false;
    DeleteContents();
    // Callers must not touch the document after OnCloseDocument returns unless they know
    // m_bAutoDelete is off.
    if (m_bAutoDelete) delete this;
}

bool CDocument::CanCloseFrame(CFrameWnd* frame) {
    // A view in another frame keeps the document open, so nothing is asked yet. With frames A and
    // B, closing A passes at B's view; closing B afterwards reaches SaveModified.
    for (CView* view : views_)
        if (view->GetParentFrame() != frame) return true;
    return SaveModified();
}

bool CDocument::SaveModified() {
    if (!IsModified()) return true;
    std::u16string name = title_.empty() ? path_ : title_;
    if (name.empty()) name = u"Untitled";
    switch (AfxMessageBox(base::format(u"Save changes to %s?", name),
                          MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return false;
    case IDYES:
        // Yes allows the close only if the save succeeds, so cancelling the file dialog also stops
        // the close. No falls to the default and drops the changes.
        return DoFileSave();
    default:
        return true;
    }
}

bool CDocument::DoFileSave() {
    return DoSave(path_);
}

bool CDocument::DoSave(std::u16string_view path, bool replace) {
    std::u16string target(path);
    if (target.empty()) {
        std::u16string ext, filter;
        if (template_) {
            template_->GetDocString(ext, CDocTemplate::filterExt);
            filter = template_->GetFilter();
        }
        // A document that has a file proposes it, so that the dialog opens in its folder; a new
        // one its title, in the folder the dialog was last in.
        std::u16string proposed = path_.empty() ? title_ : path_;
        // Title "Report1" with extension ".txt" is proposed as "Report1.txt"; a title that already
        // holds a dot is left alone.
        if (path_.empty() && !ext.empty() && proposed.find(u'.') == std::u16string::npos)
            proposed += ext;
        CFileDialog dialog(false, ext, proposed, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
        if (dialog.DoModal() != IDOK) return false;
        target = dialog.GetPathName();
    }
    if (!OnSaveDocument(target)) return false;
    // Reached only after a successful save, so a failure keeps the old path and title. With
    // replace false the target is written but the document keeps its own name.
    if (replace) SetPathName(target);
    return true;
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    OnCloseDocument();
}
