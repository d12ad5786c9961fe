// What the main frame asks of the program's views: their kind, their title and options.
#pragma once

#include <string>
#include <vector>

class namedclass;
struct ViewStart;

// The kinds of active window by which the main frame fits its menu and toolbar.
enum ViewKind : int {
    kNoView = 0,             // no child window, or a view of none of the kinds below
    kGraphicView = 1,        // any graphic view not listed below
    kResultsMatrix = 2,      // ResMatrix
    kDataMatrix = 3,         // QZSpread
    kGoalsHierarchy = 4,     // CQZGoalWin
    kAhpSpread = 5,          // AHPSpread
    kTradeoffReview = 6,     // TradeReview
    kTradeoffAssess = 7,     // TradeAssess
    kCommentsSummary = 8,    // CommentsSummary
    kDynamicSensitivity = 9, // DynamicSensTop, DynamicSensBottom
    kSufAssess = 10,         // SUFAssess
    kGroupQuestion = 11,     // QWin
    kHierarchyTree = 12,     // TreeWnd
    kDirectWeights = 13,     // DirectAssWin
    kDirectSuf = 14,         // DirectSUFAssess
    kBrainstormBoard = 15,   // brainstormWin
    kBrainstormTree = 16,    // the brainstorming window's tree pane
};

// Implemented by every view of the program beside its framework base. A view class answers
// the kind of the most derived row that fits it, so a subclass overrides its base's kind.
class ShellView {
public:
    virtual ~ShellView() = default;
    virtual ViewKind GetViewKind() const = 0;
    // The caption the window-opening commands give the view's frame.
    virtual std::u16string GetViewTitle() const = 0;
    // The id of the options dialog that updates the view; 0 when it has none.
    virtual int GetOptionsDialogId() const { return 0; }
    // The name of the preference set the view shows its results under ("Preference Set =
    // ..." in its picture); empty when it shows none. Windows of one title that show other
    // sets add it to their captions.
    virtual std::u16string ShownSetName() { return {}; }

    // The command that opens the window hands the view what it starts from (ViewStart.h) once
    // the view is made and before its initial update. The view moves out the owned parts it
    // keeps and copies the rest; whatever it leaves in the record is freed by the command.
    virtual void TakeStart(ViewStart& start) {}
    // Rebuilds the view's picture from the model (the graphic views' Rebuild); Edit Undo asks
    // the window the undone edit was made in.
    virtual void RebuildPicture() {}
    // Makes the caption anew from the model and shows it on the view's frame: a rename or a
    // new ID shows on every window's caption and tab at once.
    virtual void RefreshTitle() {}
    // The view's frame is about to close: text typed into the view's boxes is taken (or
    // refused) as leaving the box would.
    virtual void TakeTypedText() {}

    // Model objects have left the analysis and are freed: they are compared by address, never
    // followed. A view that showed one lets go of it and closes, or falls back to what it
    // can show instead, before any rebuild can run.
    virtual void ObjectsRemoved(const std::vector<const void*>& objects) {}
    // An object was freed and another of another kind stands in its place (a preference set
    // made a group): the view follows the replacement.
    virtual void ObjectReplaced(const void* old, namedclass* replacement) {}
    // The whole analysis is about to be replaced (File New, File Open): the view closes.
    virtual void AnalysisReplaced() {}
    // The view lost what it showed and waits for its frame to close: no update reaches it.
    virtual bool IsClosingForLoss() const { return false; }
};
