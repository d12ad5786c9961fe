// The main frame's undo list: pushing, clearing, Edit Undo and its menu caption.
#include "app/shell/CMainFrame.h"

#include <algorithm>

#include "app/shell/ProgramViews.h"
#include "app/shell/UndoLimit.h"
#include "app/shell/WeakView.h"

namespace {

// Undo takes the newest first, so the oldest record is the one that can go.
void PushBounded(UndoList& list, std::unique_ptr<UndoItem> item) {
    if (list.size() >= kUndoLimit)
        list.erase(list.begin(),
                   list.begin() + static_cast<std::ptrdiff_t>(list.size() - kUndoLimit + 1));
    list.push_back(std::move(item));
}

} // namespace

void CMainFrame::AddUndoItem(std::unique_ptr<UndoItem> item) {
    if (!item) return;
    ForgetRemovedRecords();
    if (item->IsDeleteKind()) ClearUndo();
    PushBounded(undoList_, std::move(item));
}

void CMainFrame::AppendUndoItem(std::unique_ptr<UndoItem> item) {
    ForgetRemovedRecords();
    if (item) PushBounded(undoList_, std::move(item));
}

void CMainFrame::AppendDeletionRecord(std::unique_ptr<UndoItem> item) {
    if (!item) return;
    item->Hold(std::move(removedRecords_), std::move(removedObjects_));
    AppendUndoItem(std::move(item));
}

void CMainFrame::ForgetRemovedRecords() {
    removedRecords_.clear();
    removedObjects_.clear();
}

void CMainFrame::ClearUndo() {
    ForgetRemovedRecords();
    undoList_.clear();
}

const UndoList& CMainFrame::GetUndoList() {
    std::erase_if(undoList_, [](const std::unique_ptr<UndoItem>& r) { return !r->IsValid(); });
    return undoList_;
}

// Deletions the analysis reports drop their records at once (ObjectsRemoved); this catches
// what left the analysis another way, checking only as deep as the newest valid record.
void CMainFrame::DropStaleNewest() {
    while (!undoList_.empty() && !undoList_.back()->IsValid())
        undoList_.pop_back();
}

void CMainFrame::ObjectsRemoved(const std::vector<const void*>& objects) {
    // Out of the list, oldest first, for the deletion's own record to hold.
    for (std::unique_ptr<UndoItem>& r : undoList_)
        if (r->RefersTo(objects)) removedRecords_.push_back(std::move(r));
    std::erase(undoList_, nullptr);
    removedObjects_.insert(removedObjects_.end(), objects.begin(), objects.end());
    for (ShellView* view : ProgramViews())
        view->ObjectsRemoved(objects);
}

void CMainFrame::ObjectReplaced(const void* old, namedclass* replacement) {
    std::erase_if(undoList_,
                  [&](const std::unique_ptr<UndoItem>& r) { return r->RefersTo({old}); });
    for (ShellView* view : ProgramViews())
        view->ObjectReplaced(old, replacement);
}

void CMainFrame::ObjectsRestored(const std::vector<std::pair<const void*, namedclass*>>& replaced) {
    if (replaced.empty()) return;
    for (const std::unique_ptr<UndoItem>& r : undoList_)
        r->Repoint(replaced);
}

void CMainFrame::AnalysisReplaced() {
    ClearUndo();
    for (ShellView* view : ProgramViews())
        view->AnalysisReplaced();
}

void CMainFrame::OnGraphicViewActivated(CView* view) {
    if (!view || theUndoView.Refers(view)) return;
    theUndoView = WeakView(view);
    ClearUndo();
}

void CMainFrame::OnEditUndo() {
    HideWeightsPane();
    HideSufPane();
    DropStaleNewest();
    if (undoList_.empty()) return;
    // Out of the list before it runs: what the undo announces may clear the list.
    std::unique_ptr<UndoItem> newest = std::move(undoList_.back());
    undoList_.pop_back();
    bool assessment = newest->IsAssessmentKind();
    newest->Undo();
    // The older records it held come back after the objects they name.
    for (std::unique_ptr<UndoItem>& r : newest->TakeHeldBack())
        PushBounded(undoList_, std::move(r));
    newest.reset();
    if (assessment) return;
    if (auto* view = dynamic_cast<ShellView*>(theUndoView.Get())) view->RebuildPicture();
}

void CMainFrame::OnUpdateEditUndo(CCmdUI* ui) {
    DropStaleNewest();
    if (undoList_.empty()) {
        ui->SetText(u"&Undo");
        ui->Enable(false);
        return;
    }
    ui->SetText(undoList_.back()->Caption());
    ui->Enable(true);
}
