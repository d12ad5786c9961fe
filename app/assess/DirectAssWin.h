// DirectAssWin: the direct weight entry window, and the base of the swing-weight (QZSmart) and
// rank (SmarterAss) windows. One row per member of a goal's MUF: the member, its least and most
// preferred levels and a value box. Done reviews the values as bars (the largest 400 units
// long); OK stores them as the MUF's constants, Redo goes back to the boxes, Cancel drops
// them. Whatever the end, the window tells the weights flow that the weights are done (state
// 10, commands 74 and then 283).
//
// The subclasses change the picture and the values through the virtual operations below; what
// is stored in the MUF besides the constants goes through StoreMethodData.
//
// Group preference sets: a row's constant may be a group number (one answer per respondent).
// Begin Group Assessment puts the active row's constant to the group as a question; End Group
// Assessment takes the answers back. Done then normalises each respondent's answers apart.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/views/CQZNAssess.h"

class muf;
class nvect;
class qzint;
class qzvect;
class member;
class number;

namespace pxg {
class TGraphic;
}

class DirectAssWin : public CQZNAssess {
public:
    // The window's buttons.
    enum Command : int { kOK = 277, kRedo = 279, kDone = 280, kCancel = 281 };
    static constexpr int kBarLength = 400; // the largest value's bar in review
    static constexpr const char16_t* kConfirmText = u"Are the computed weights OK?";

    DirectAssWin();
    ~DirectAssWin() override;

    // ---- framework ----
    ViewKind GetViewKind() const override { return kDirectWeights; }
    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    void BuildPicture() override;
    // Empties the instruction list (its graphics go with the pictures) first.
    void FreePictures() override;
    QZEdit* SetActiveEdit(QZEdit* edit) override;

    // ---- the method's operations: virtual, since the swing-weight and SMARTER windows put
    // their own in their place ----
    virtual void AddInstructions();
    // The three heading lines of the value column, centred on x.
    virtual void AddValueHeading(int y, int x);
    std::vector<std::u16string> ValueHeadingLines() const;
    // Where the value column starts right of the level columns ending at columnsRight: the
    // heading's lines, of the size and centred on the column's left edge, clear the columns.
    int ValueColumnAfter(int columnsRight, const std::vector<std::u16string>& heading, int size);
    // Whether the working constant of the member (MUF member index) holds group answers.
    virtual bool IsGroupValue(int member);
    // Adjusts the display values in place after they were collected.
    virtual void AdjustValues();
    virtual void AddAfterRows(int y, int rows) {}
    virtual void AddConfirmQuestion();
    // Gathers, adjusts and keeps the values (display values in row order, working constants).
    virtual void CollectValues();
    virtual WtEdit* AddValueEdit(int member, int x, int y, int width, int height, int row,
                                 double value);
    // OK's hook for the method's own data, before the status and the recalculation.
    virtual void StoreMethodData() {}
    // The first update's hook for the method's own values and layout, before the first build.
    virtual void InitMethod() {}

    // ---- commands ----
    virtual void OnDone();
    void OnRedo();
    virtual void OnOK();
    void OnCancel();
    virtual void OnBeginGroupAssessment();
    virtual void OnEndGroupAssessment();

    // The member index shown in a row (row order), -1 outside.
    int MemberOfRow(int row) const;
    int Rows() const;
    // The display value of a row (after Done: the reviewed value).
    double DisplayValue(int row) const;
    // The respondent slot the current preference set shows.
    static int CurrentSlot();

    // ---- state: the MUF assessed, the rows' layout and order, the values shown and kept,
    // and what Done drew for the review ----
    muf* assessedMuf = nullptr; // not owned: the MUF of the current set
    int rowStep = 40;
    int firstRowY = 285;
    CButton* doneButton = nullptr;
    CButton* cancelButton = nullptr;
    CButton* redoButton = nullptr;
    std::unique_ptr<qzint> rowOrder;
    std::unique_ptr<qzvect> displayValues;
    std::unique_ptr<nvect> workingConstants;
    bool adjust = false;
    bool review = false;
    bool cancelled = false;
    bool stored = false;
    std::vector<pxg::TGraphic*> instructions; // in the main picture, listed to take out again
    std::vector<pxg::TGraphic*> reviewBars;   // the bars Done drew (in the main picture)
    int valueColumnX = 650;
    int editOffsetY = -5;
    int activeRow = 0;
    int savedSlot = 0;
    int questionRow = 0;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnDestroy() override;

    // Adds a heading or instruction label centred on x and lists it.
    pxg::TGraphic* AddInstruction(int x, int y, int size, std::u16string_view text);
    // Remembers where the view is scrolled, scrolls to the origin; and back.
    pxg::TGPoint BeginLayout();
    void EndLayout(const pxg::TGPoint& remembered);
    // The name column (with " (G)" for a group value) and the two level columns, from y on;
    // returns the right edge of the last column. nameLines adds the units below the name.
    int AddMemberColumns(int headingY, int headingStep, int headingSize, int unitsSize);
    // Row order from the values in member order (largest first, ties in member order).
    void SortRows(const std::vector<double>& memberValues);
    // Deletes the review bars and takes the instruction labels out of the picture.
    void RemoveInstructions();
    // The review: bars of the display values (the largest kBarLength long) and their texts.
    void DrawReview();
    // Begin Group Assessment's common steps for a member's value (GroupQuestions.h).
    void AskRowQuestion(int kind, member* about, number* value);
    // The window's frame goes (Done's OK, Cancel).
    void CloseWindow();
    // The plain path of CollectValues: each box read in row order.
    void CollectTypedValues();
    // Takes the typed values of the rows whose constant is plain into the constants.
    void ReadPlainRows(nvect& values);

private:
    void OnUpdateAlways(CCmdUI* ui) { ui->Enable(true); }
};
