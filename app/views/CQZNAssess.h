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
// A box the user leaves (Tab, Enter, a click elsewhere) is handed to the view, which takes its
// text once the box's own handler has returned (command 208): the box becomes the active edit
// for UpdateActiveEdit, which each window overrides to take the text into its working values.
// A command of the window (Done, Equal, OK) takes a box left for its button first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/shell/QZEdit.h"
#include "app/views/CMavQZNView.h"

class CBitmapButton;
class CButton;
class WtEdit;
class suf;
class trade;

class CQZNAssess : public CMavQZNView, public QZEditHost {
public:
    static constexpr int kEditEnded = QZEdit::kEditEnded; // the view takes the boxes left
    static constexpr int kFirstEditId = 3000;

    CQZNAssess();
    ~CQZNAssess() override;

    // The assessment windows open now (these views and the AHP sheets). Each marks the analysis
    // as being assessed when it opens; only the last to close clears the mark, so closing one
    // window leaves changes refused while another is open. A window that clears the mark itself
    // (to let the command it posts pass) still may.
    static void AssessmentOpened(CView* window);
    static void AssessmentClosed(CView* window);
    static int OpenAssessments();
    // "Preference assessment active. No changes allowed", and on a line of its own the windows
    // to close before changes are allowed again, by their captions.
    static std::u16string RefusalWhileAssessing();
    // That line alone ("\nClose the window ... to make changes."), for the other refusals
    // while assessing; empty when no window shows a caption.
    static std::u16string WindowsToClose();
    // The window closes because its analysis goes (the document closes for File New or File
    // Open, or the analysis is emptied): the mark is cleared and true returned, for the flow
    // must not go on in the next analysis.
    static bool EndedWithTheAnalysis(const CMavQZNView& view);

    // ---- the view base's hooks ----
    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void FreePictures() override;
    // The zoom commands' hook: the controls get the new font and are placed at the next paint.
    void OnZoomChanged() override { PlaceControls(); }
    void PlaceControls();
    // PlaceControls without its scroll to the origin, for a window's own builds: the controls
    // get the zoom's font and are placed at the next paint, and the window stays scrolled where
    // it was (as far as the new picture reaches), so that a rebuild after a box is left does
    // not jump back to the top.
    void RefitControls();
    // Scrolls the window, as little as will do, so that the box shows whole (its top left when
    // it is larger than the window): the box the keyboard goes to is in sight.
    void ScrollIntoSight(const QZEdit& box);
    // The controls scroll with the drawing: they are placed again at the next paint.
    bool OnScrollBy(CSize delta, bool doScroll = true) override;
    CPoint ControlsCorner() const override;

    // ---- the controls: made, placed and taken away through virtual calls, which the group
    // question and SUF assessment windows override for boxes of their own ----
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
    // A tradeoff's value box (id qkind::tradeA1, tradeA2, tradeB1, tradeB2) showing "%g"; the box
    // is the tradeoff windows' own (MakeTradeEdit). Null when the window makes none.
    virtual QZEdit* AddTradeEdit(trade* tradeoff, int id, int x, int y, int width, int height,
                                 int maxLength, bool flag);
    // A plain box, control id 3000 + n.
    virtual QZEdit* AddEdit(int x, int y, int width, int height, int n, int maxLength,
                            std::u16string_view text, bool flag);
    virtual QZEdit* FindEditById(int id);

    // ---- leaving boxes ----
    // A box that gets the focus becomes the active edit.
    void EditFocused(QZEdit& box) override;
    // Notes the box and posts 208; the view takes it once the handler that left it returns.
    void EditLeft(QZEdit& box) override;
    // Takes the text of every box the user left, now; the box the user went to keeps the focus
    // even when taking built the boxes anew. False when a window refused a text.
    bool TakeLeftEdits();
    // Takes one box's text as its Tab would. The default makes it the active edit and runs
    // UpdateActiveEdit; a window that checks the text itself says whether it took it.
    virtual bool TakeEdit(QZEdit& box);
    // Takes the focused box as if the user had left it, and every box left.
    bool TakeFocusedEdit();
    // Closing the window takes what was typed as leaving the box does.
    void TakeTypedText() override;
    // A command takes the boxes left before it runs.
    bool OnCmdMsg(int id, int code, CmdArgs& args) override;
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

    // ---- members: the controls with where they stand in drawing units, then what the boxes
    // and a drag are doing ----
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
    std::vector<int> leftEdits; // control ids of the boxes left and not yet taken

protected:
    const CommandMap& GetCommandMap() const override;
    void OnLButtonDown(unsigned flags, CPoint point) override;
    void OnLButtonUp(unsigned flags, CPoint point) override;
    // The button is no longer held for this window once the capture went elsewhere.
    void OnCaptureChanged(CWnd* wnd) override;
    void OnLButtonDblClk(unsigned flags, CPoint point) override;
    // Command 208: the boxes left are taken, unless the focus went to one of the window's
    // buttons, whose command takes them (taking them now could rebuild the button under the
    // mouse and lose the click), or a box is checking its text (the 208 then runs inside the
    // loop of the message the check shows: the box hands itself over when its check ends, and
    // the boxes left go with it). A 208 no box posted runs UpdateActiveEdit.
    void OnEditEnded();
    void OnQuestionnaire();
    void OnUpdateBeginGroup(CCmdUI* ui);
    // For the windows that ask the group: enabled while the window's own question waits to be
    // ended (GroupQuestionToEnd).
    void OnUpdateEndGroup(CCmdUI* ui);

private:
    // Where a control placed at the drawing's position with the size shows in the window.
    CRect ShownRect(CDC& dc, CPoint position, CPoint size) const;
    // Keeps the control with its drawing rectangle and gives it the control font.
    void AddControl(CWnd* control, int x, int y, int width, int height, bool edit);
    // The control id of the box that has the focus; -1 when none of the view's has it.
    int FocusedEditId() const;
    bool FocusOnOwnButton() const;
    bool BoxChecking() const;
    // What a box holds, whether the user changed it, and the entry a number box read from it:
    // a box built anew that gets the user's text back must still count it as typed, and one
    // whose entry was read keeps that number, exactly.
    struct BoxText {
        std::u16string text;
        bool typed = false;
        bool entered = false;
        double entry = 0.0;
    };
    static BoxText TextOf(const QZEdit& box);
    static void PutBack(QZEdit& box, const BoxText& held);
    // The box with the id gets the focus back when it lost it, and is the active edit; held,
    // when given, is what it held before the boxes were built anew.
    void KeepFocusIn(int id, const BoxText* held = nullptr);

    bool takePosted_ = false;  // a 208 for the boxes left is on its way
    bool takingEdits_ = false; // inside TakeLeftEdits: focus moves are the window's own
    bool deletingEdits_ = false;
    unsigned editsBuilt_ = 0; // counts the times the boxes went, so that a rebuild shows
};
