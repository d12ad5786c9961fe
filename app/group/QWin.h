// QWin: the group question window. It shows the current question with its range, an answer
// scale (a ratio scale for a pairwise question, a number line otherwise), one bar per distinct
// answer whose height grows with the number of respondents who gave it, the running count and
// whatever the group-input device places below (direct entry's boxes, station read-outs).
// Answers reach it through question::record; closing it ends the device's collection and
// hands the question back to the asking view with End Group Assessment.
#pragma once

#include <string>
#include <vector>

#include "app/group/GroupWindow.h"
#include "app/resources/ResourceIds.h"
#include "app/views/CQZNAssess.h"
#include "app/views/WtEdit.h"

class question;

inline constexpr int kQWinTemplate = IDR_GROUP_QUESTION;
inline constexpr int ID_GET_COMMENTS = 627;

class QWin : public CQZNAssess, public GroupWindow, public GroupAnswerWindow {
public:
    QWin();
    ~QWin() override;

    // The one open group question window; null when none is open.
    static QWin* OpenWindow();

    ViewKind GetViewKind() const override { return kGroupQuestion; }
    void OnInitialUpdate() override;
    void BuildPicture() override;
    // Accepts the entry of the box editMember names (command 208).
    void UpdateActiveEdit() override;
    // The drawing moves right when it reaches left of 0; the controls keep their places.
    void ShiftControls() override;
    void PositionControls(CDC* dc) override;
    void OnDestroy() override;

    // question::record's report: value already divided by the scaling, old the respondent's
    // previous stored value when wasAssessed, first the side of a pairwise answer, none a
    // cleared answer.
    void UpdateResponse(double value, double old, bool wasAssessed, bool first, bool none);

    // ---- GroupWindow (the devices) ----
    AskedQuestion* Question() override;
    pxg::TLabel* AddTextLabel(int x, int y, int pointSize, std::u16string_view text) override;
    using CMavQZNView::AddTextLabel;
    void FreeLabel(pxg::TLabel* label) override;
    void Redraw() override;
    bool BlackAndWhite() const override { return monochrome; }
    void ShowCommentCount(int n) override;
    std::u16string TradeoffText() const override { return tradeoffText; }
    void SetEditBounds(double low, double high) override;
    WtEdit* AddWeightEdit(int x, int y, int width, int height, int index, double value) override;
    void SetEditText(WtEdit* edit, std::u16string_view text) override;
    int EditCount() const override { return static_cast<int>(edits.size()); }
    WtEdit* EditAt(int index) const override;
    void ClearInput() override;

    // ---- GroupAnswerWindow (the boxes) ----
    void SetCurrentAnswer(int answer) override { editMember = answer; }
    int QuestionKind() const override;
    std::u16string AnswerText() const override;

    int editMember = -1;
    int scaleY = 0;
    int scaleLeft = 100;
    int commentsButtonTop = 0;
    int commentsButtonLeft = 345;
    bool pairwise = false;
    // Every recorded answer in stored form, ascending.
    std::vector<double> values;
    pxg::TLabel* responsesLabel = nullptr; // in the main picture
    pxg::TLabel* commentsLabel = nullptr;
    std::u16string tradeoffText;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    question* current() const;
    int drawTexts(question& q, int y);
    int drawTradeoffLine(question& q, int y);
    int drawLabelList(question& q, int y);
    void drawPairwiseGuide(int y);
    void DrawRatioScale(int y);
    void DrawNumberLine(int y);
    void DrawResponseMarks();
    void invalidateBand(int top, int bottom);
    void refillValues();
    void addLine(int x1, int y1, int x2, int y2, int colour);
    void addBar(int left, int top, int right, int bottom, int colour);
    pxg::TLabel* addCentred(int x, int y, int size, std::u16string_view text, int colour = -1);
    void OnEndGroupAssessment();
    void OnGetComments();
    void OnUpdateDisabled(CCmdUI* ui);
};
