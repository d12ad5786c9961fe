// CQZGoalWin: the goals hierarchy window. It shows the hierarchy from a starting goal as a
// diagram of GoalBox nodes and edits it: adding, inserting, cutting, copying, pasting,
// deleting, promoting and demoting goals, measures and categories, expanding nodes, a goal's
// own utility function, node fonts, properties and the display options.
//
// Builds go by level (keepExpansion false: the first build and "Update active window...")
// or by each node's own expanded flag (after every command and model change), and always
// start from a starting goal that is still in the analysis: a starting goal deleted, cut or
// demoted anywhere gives way to the overall goal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/views/CMavQZNView.h"
#include "graphics/TMathRect.h"
#include "model/core/hierboxes.h"

class GoalBox;
class goal;
class namedclass;
class tradeset;

class CQZGoalWin : public CMavQZNView {
public:
    // Defaults of a new window and of the options dialog come from the analysis.
    CQZGoalWin();
    ~CQZGoalWin() override;

    ViewKind GetViewKind() const override { return kGoalsHierarchy; }
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    void BuildPicture() override;
    // A deleted starting goal gives way to the overall goal; a deleted node or selection is
    // dropped until the rebuild that follows.
    void ListShownObjects(ShownObjects& shown) override;
    CDialog* CreateOptionsDialog() override;
    bool ApplyOptions() override;

    GoalBox* FindBox(const namedclass* object) const;
    // A name or description label: the view's font, or the object's own font when it has one.
    pxg::TAligned* MakeNodeLabel(int x, int y, int size, std::u16string_view text,
                                 int alignment, namedclass* object);
    int DefaultHalfWidth() const { return horizontal ? 100 : 90; }
    int HalfHeight() const { return horizontal ? 50 : 35; }
    // Rebuilds by the nodes' own flags and repaints.
    void Refresh();
    // After an Undo: by the nodes' own flags too, as after any change of the model, so that
    // the boxes the user left closed stay closed.
    void RebuildPicture() override { Refresh(); }

    // ---- display state ----
    bool horizontal = false;
    bool shadows = true;
    bool showStatus = false;
    int description = IDC_DESCRIBE_KIND;
    int levelsShown = 2;
    bool keepExpansion = false;
    goal* rootObject = nullptr;
    int sortKey = IDC_SORT_NAME;
    int sortOrder = IDC_SORT_ASCENDING;
    tradeset* prefSet = nullptr;
    std::vector<int> levelHalfWidths;
    std::unique_ptr<GoalBox> rootBox;
    std::vector<pxg::TMathRect> nodeRects;
    std::vector<namedclass*> nodeObjects;
    // ---- selection ----
    GoalBox* selectedBox = nullptr;
    namedclass* selectedObject = nullptr;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnLButtonUp(unsigned flags, CPoint point) override;
    void OnLButtonDblClk(unsigned flags, CPoint point) override;
    void OnRButtonDown(unsigned flags, CPoint point) override;
    // Arrows move the selection along the hierarchy, Enter opens the properties.
    void OnKeyDown(int key, int repeat, unsigned flags) override;

private:
    void TakeOpeningSettings();
    std::u16string MakeTitle() override;
    void UpdateTitle();
    void LayOut(int rootHalfWidth);
    void MeasureLevels();
    void AddLegend(int bottom);
    void ForgetTree();
    pxg::TGPoint ToDrawingPoint(CPoint client);
    int HitNode(const pxg::TGPoint& p, bool lastWins) const;
    void SelectObject(namedclass* object);
    void MoveSelection(int key);

    // ---- commands (CQZGoalWinCommands.cpp) ----
    bool Assessing() const;
    bool TakeSelection();
    goal* NewMemberParent() const;
    void OnSetHorizontal();
    void OnSetVertical();
    void OnToggleShadows();
    void OnToggleStatus();
    void OnDescription(int id);
    void OnExpand();
    void OnPromote();
    void OnUtilityFunction();
    void OnAddGoal();
    void OnAddMeasure();
    void OnInsert();
    void OnDelete();
    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnChangeFont();
    void OnProperties();
    void OnUpdateOrientation(CCmdUI* ui);
    void OnUpdateShadows(CCmdUI* ui);
    void OnUpdateStatus(CCmdUI* ui);
    void OnUpdateDescription(CCmdUI* ui);
    void OnUpdateExpand(CCmdUI* ui);
    void OnUpdatePromote(CCmdUI* ui);
    void OnUpdateUtilityFunction(CCmdUI* ui);
    void OnUpdateEditing(CCmdUI* ui);
    void OnUpdateCut(CCmdUI* ui);
    void OnUpdatePaste(CCmdUI* ui);
    void OnUpdateFont(CCmdUI* ui);
    void OnUpdateEnabled(CCmdUI* ui);
    void OnUpdateDisabled(CCmdUI* ui);
};
