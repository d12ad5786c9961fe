// TreeWnd: the brainstorming window's left pane, an outline of the goals hierarchy (goals,
// measures, categories) and the alternatives. It adds, renames, cuts, copies, pastes,
// deletes, promotes and demotes model objects, and writes the outline for Save as Text. The
// outline is rebuilt from the model after every change; the control it replaces is deleted
// only once whatever handler was running in it has returned.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/views/CMavQZNView.h"
#include "platform/core/CTreeCtrl.h"

class BrainstormFrame;
class CMyTreeCtrl;
class brainstormWin;
class category;
class goal;
class measure;
class namedclass;

class TreeWnd : public CMavQZNView {
public:
    static constexpr int kTreeId = 4101;
    static constexpr float kLargestZoom = 3.16f;
    static constexpr float kSmallestZoom = 0.1f;

    TreeWnd();
    ~TreeWnd() override;

    ViewKind GetViewKind() const override { return kBrainstormTree; }
    void OnInitialUpdate() override;
    void BuildPicture() override;
    // The tree shows whatever the analysis holds: a deleted object only leaves the selection.
    void ListShownObjects(ShownObjects& shown) override;
    strvect* GetTextLines() override;

    // The object an item stands for, when it is still in the analysis; null for the
    // alternatives root.
    namedclass* ObjectOfItem(HTREEITEM item) const;
    // The heading of the alternatives root: "%ss" of the alternatives word.
    std::u16string AlternativesHeading() const;
    CMyTreeCtrl* Tree() const { return tree_.get(); }
    void ApplyZoom(float previous);
    // Starts the label edit of the current object's item (posted after an add).
    void OnEditLabel();

    namedclass* currentObject = nullptr;
    namedclass* pendingObject = nullptr;
    bool labelEditing = false;
    bool alternativesExpanded = true;
    float zoomFactor = 1.0f;
    double baseFontHeight = 0.0;
    BrainstormFrame* splitter = nullptr;
    brainstormWin* board = nullptr;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnSize(int type, int cx, int cy) override;
    void OnMouseMove(unsigned flags, CPoint point) override;
    void OnRButtonDown(unsigned flags, CPoint point) override;

private:
    // Posted to itself: the retired trees are deleted once the messages they are in are done.
    static constexpr unsigned kDeleteRetired = WM_APP + 19;

    void FillGoal(goal* g, HTREEITEM parent);
    void FillMeasure(measure* m, HTREEITEM parent);
    void FillAlternatives();
    void AddGoalLines(strvect& lines, goal* g, int depth);
    void AddMeasureLines(strvect& lines, measure* m, int depth);
    LRESULT OnDeleteRetired(WPARAM, LPARAM);
    void Retire();
    namedclass* SelectedObject() const;
    bool Assessing() const;
    void HidePanes();
    void Added(namedclass* object);
    bool Rename(namedclass* object, const std::u16string& text);

    // ---- notifications and commands (TreeWndCommands.cpp) ----
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    void OnItemExpanding(NMHDR* header, LRESULT* result);
    void OnBeginDrag(NMHDR* header, LRESULT* result);
    void OnSelChanged(NMHDR* header, LRESULT* result);
    void OnAddGoal();
    void OnAddMeasure();
    void OnAddCategory();
    void OnAddAlternative();
    void OnNewItem();
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnDelete();
    void OnPromote();
    void OnExpand();
    void OnProperties();
    void OnZoomIn();
    void OnZoomOut();
    void OnUpdateAddMember(CCmdUI* ui);
    void OnUpdateAddCategory(CCmdUI* ui);
    void OnUpdateAlways(CCmdUI* ui);
    void OnUpdateModelAlways(CCmdUI* ui);
    void OnUpdateObject(CCmdUI* ui);
    void OnUpdatePaste(CCmdUI* ui);
    void OnUpdateDelete(CCmdUI* ui);
    void OnUpdatePromote(CCmdUI* ui);
    void OnUpdateExpand(CCmdUI* ui);

    std::unique_ptr<CMyTreeCtrl> tree_;
    std::vector<std::unique_ptr<CMyTreeCtrl>> retired_;
};
