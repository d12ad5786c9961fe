// CQZNAssess: the base of the interactive assessment, review and editing windows. It adds to
// the graphic view base push buttons, bitmap buttons and edit boxes (the QZEdit family) that
// live in drawing units: the base keeps each control's place and size in drawing units, moves
// the controls there with the view's zoom and scroll at the next paint, gives them a font that
// grows with the zoom (1600 / zoom high, 700 / zoom wide, Arial), and tracks the box being
// edited. While such a window exists the analysis is marked as being assessed, so other
// windows refuse changes.
//
// A window derives from it, builds its picture as any graphic view and adds its controls in
// BuildPicture (they are deleted with the pictures on every rebuild):
//     AddTextButton(0, 20, 400, 80, 30, 1001, u"Done", 0, true);
//     WtEdit* e = AddWeightEdit(120, 300, 70, 30, 0, 0.5);   // control id 3000
// The boxes report the end of an edit with command 208, answered by UpdateActiveEdit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/views/CMavQZNView.h"

class CBitmapButton;
class CButton;
class QZEdit;
class WtEdit;
class suf;
class trade;

class CQZNAssess : public CMavQZNView {
public:
    static constexpr int kEditEnded = 208; // the command a box posts when its edit ends
    static constexpr int kFirstEditId = 3000;

    CQZNAssess();
    ~CQZNAssess() override;

    // ---- the view base's hooks ----
    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void FreePictures() override;
    // The zoom commands' hook: the controls get the new font and are placed at the next paint.
    void OnZoomChanged() override { PlaceControls(); }
    void PlaceControls();

    // ---- the controls (virtual, in the design's order) ----
    virtual QZEdit* SetActiveEdit(QZEdit* edit);
    // A weight box, control id 3000 + n, with the view's weight bounds and flag, showing "%g".
    virtual WtEdit* AddWeightEdit(int x, int y, int width, int height, int n, double value);
    // Puts a box's saved text back after Tab, and its focus back when it asked to keep it.
    virtual void UpdateActiveEdit();
    virtual void FitEdit(QZEdit* edit, int x, int y, int width, int height);
    // Arial, 1600 / vertical zoom high and 700 / horizontal zoom wide.
    virtual void SetControlFont(CWnd* control);
    virtual void ShiftControls();
    virtual void DeleteButtons();
    virtual void DeleteEdits();
    // Each control moved to its drawing rectangle (shifted as the pictures are) on the device.
    virtual void PositionControls(CDC* dc);
    virtual CButton* AddTextButton(int unused, int x, int y, int width, int height, int id,
                                   std::u16string_view text, int unused2, bool enabled);
    // The caller loads the bitmaps (CBitmapButton::LoadBitmaps).
    virtual CBitmapButton* AddBitmapButton(int unused, int x, int y, int width, int height, int id,
                                           std::u16string_view caption);
    // A tradeoff's value box (id 3001 A1, 3002 A2, 3003 B1, 3004 B2) showing "%g"; the box is
    // the tradeoff windows' own (MakeTradeEdit). Null when the window makes none.
    virtual QZEdit* AddTradeEdit(trade* tradeoff, int id, int x, int y, int width, int height,
                                 int maxLength, bool flag);
    // A plain box, control id 3000 + n.
    virtual QZEdit* AddEdit(int x, int y, int width, int height, int n, int maxLength,
                            std::u16string_view text, bool flag);
    virtual QZEdit* FindEditById(int id);
    // The tradeoff windows make their tradeoff box here.
    virtual QZEdit* MakeTradeEdit(trade* tradeoff, int id, int x, int y, int width, int height,
                                  int maxLength, bool flag) {
        return nullptr;
    }

    int IndexOfEdit(const QZEdit* edit) const;
    // Rebuilds with the controls placed anew.
    void RebuildWithControls();
    // The font the controls get at the view's zoom.
    LOGFONT ControlFont() const;
    // Done of the SUF windows: the SUF (owned by the caller until now) replaces the measure's
    // in the current preference set, the weights are recomputed, hint 2 is announced and the
    // window closes. False, keeping nothing, without a current set.
    bool StoreSufAndClose(std::unique_ptr<suf>& s, int measureIndex);
    // A client point in drawing units, with the view's zoom and scroll.
    pxg::TGPoint DrawingPointOf(CPoint client);
    // The topmost graphic of the picture (or set) under the client point; null when none.
    pxg::TGraphic* GraphicAt(const pxg::TPicture& in, CPoint client);

    // ---- members (the design's order) ----
    std::vector<std::unique_ptr<QZEdit>> edits;
    std::vector<std::unique_ptr<CButton>> buttons;
    std::vector<CPoint> editPositions, editSizes;
    std::vector<CPoint> buttonPositions, buttonSizes;
    int activeEditIndex = -1;
    int refocusId = -1;
    QZEdit* activeEdit = nullptr;
    bool weightEditFlag = false;
    bool controlsPlaced = false;
    double weightLower = 0.0;
    double weightUpper = 1.0;
    bool dragFlag = false;
    bool savedAssessing = false;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnLButtonDown(unsigned flags, CPoint point) override;
    void OnLButtonUp(unsigned flags, CPoint point) override;
    void OnLButtonDblClk(unsigned flags, CPoint point) override;
    void OnEditEnded() { UpdateActiveEdit(); }
    void OnQuestionnaire();
    void OnUpdateBeginGroup(CCmdUI* ui);

private:
    // Keeps the control with its drawing rectangle and gives it the control font.
    void AddControl(CWnd* control, int x, int y, int width, int height, bool edit);
};
