// Objects deleted under an open window: every window kind that shows a model object is opened
// on a small example analysis through its own menu command; then what it shows is deleted by
// each of the user's ways (the goals hierarchy, the data matrix, Edit > Delete, Cut, Undo of an
// addition, the preference-set and scenario dialogs, File New and File Open), messages are
// pumped, and a window still open is painted and saved as text. Under the sanitizers a window
// that rebuilds from what was freed fails here; a window that should close must have closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/editing/GoalBox.h"
#include "app/editing/HierarchyResources.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/views/WindowTable.h"
#include "model/core/classids.h"

namespace {

using namespace windowtable;

// The ways a user deletes an object.
enum class Path {
    kHierarchy,    // the goals hierarchy window: select the node, Delete
    kMatrix,       // the data matrix: select the heading, Delete
    kEditDelete,   // Edit > Delete with the window active: the kind, then the object
    kCut,          // Cut in the goals hierarchy (the data matrix for an alternative)
    kSetsDialog,   // Preferences > Select/Change Preference Sets > Delete
    kScenarios,    // Select/Change Scenarios > Delete
    kUndoAddition, // an alternative added in the data matrix, then Edit > Undo
    kFileNew,
    kFileOpen,
};

const char* PathName(Path p) {
    switch (p) {
    case Path::kHierarchy:
        return "Hierarchy";
    case Path::kMatrix:
        return "Matrix";
    case Path::kEditDelete:
        return "EditDelete";
    case Path::kCut:
        return "Cut";
    case Path::kSetsDialog:
        return "SetsDialog";
    case Path::kScenarios:
        return "Scenarios";
    case Path::kUndoAddition:
        return "UndoAddition";
    case Path::kFileNew:
        return "FileNew";
    case Path::kFileOpen:
        return "FileOpen";
    }
    return "";
}

std::vector<Path> PathsFor(Kind k) {
    switch (k) {
    case Kind::kAlternative:
        return {Path::kMatrix, Path::kEditDelete, Path::kCut};
    case Kind::kMeasure:
        return {Path::kHierarchy, Path::kMatrix, Path::kEditDelete, Path::kCut};
    case Kind::kCategory:
        return {Path::kHierarchy, Path::kEditDelete, Path::kCut};
    case Kind::kGoal:
        return {Path::kHierarchy, Path::kEditDelete, Path::kCut};
    case Kind::kSet:
        return {Path::kEditDelete, Path::kSetsDialog};
    case Kind::kScenario:
        return {Path::kScenarios};
    }
    return {};
}

// One case: a window, one object it shows and one way of deleting it; or a window and a way
// that takes every object at once (File New, File Open) or one added just before (Undo).
struct Case {
    std::size_t row;
    std::optional<Target> target;
    Path path;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (std::size_t r = 0; r < Rows().size(); ++r) {
        const WindowRow& row = Rows()[r];
        for (const Target& t : row.shows) {
            if (row.locksEditing) continue;
            for (Path p : PathsFor(t.kind))
                if (p != Path::kEditDelete || !row.ownDelete) cases.push_back({r, t, p});
        }
        if (!row.locksEditing) cases.push_back({r, std::nullopt, Path::kUndoAddition});
        for (Path p : {Path::kFileNew, Path::kFileOpen})
            cases.push_back({r, std::nullopt, p});
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    std::string name = Rows()[c.row].name;
    if (c.target) name += std::string("_") + KindName(c.target->kind);
    return name + "_" + PathName(c.path);
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << Rows()[c.row].name << " " << (c.target ? KindName(c.target->kind) : "-") << " "
         << PathName(c.path);
}

class ObjectDeletion : public WindowTableTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        Start();
        OpenExample(Row().example);
        // The analysis as read, for File Open to read again.
        copy = base::fromUtf8((scratch.path() / "copy.qzn").string());
        ASSERT_TRUE(theAnalysis->saveqz(copy.c_str()));
        goAhead.openPath = copy;
        goAhead.savePath = base::fromUtf8((scratch.path() / "saved.txt").string());
        // Categories show in the goals hierarchy.
        theAnalysis->hierlevels = 9;
    }

    const WindowRow& Row() const { return Rows()[GetParam().row]; }

    // ---- deleting ----
    void Delete(const Target& t, Path path) {
        namedclass* o = Find(t.kind, t.name);
        ASSERT_NE(o, nullptr) << "the example has no such object";
        switch (path) {
        case Path::kHierarchy: {
            CQZGoalWin& w = OpenHierarchy();
            SelectNode(w, o);
            ASSERT_TRUE(Command(ID_EDIT_DELETE));
            break;
        }
        case Path::kMatrix: {
            QZSpread& w = OpenMatrix();
            SelectHeading(w, o);
            ASSERT_TRUE(Command(ID_EDIT_DELETE));
            break;
        }
        case Path::kCut: {
            if (t.kind == Kind::kAlternative) {
                QZSpread& w = OpenMatrix();
                SelectHeading(w, o);
            } else {
                CQZGoalWin& w = OpenHierarchy();
                SelectNode(w, o);
            }
            ASSERT_TRUE(Command(ID_EDIT_CUT));
            break;
        }
        case Path::kEditDelete: {
            Activate(rowFrame);
            const int kindButton = t.kind == Kind::kAlternative ? IDC_CHOOSE_ALTERNATIVE
                                   : t.kind == Kind::kMeasure   ? IDC_CHOOSE_MEASURE
                                   : t.kind == Kind::kCategory  ? IDC_CHOOSE_CATEGORY
                                   : t.kind == Kind::kGoal      ? IDC_CHOOSE_GOAL
                                                                : IDC_CHOOSE_PREFSET;
            goAhead.scripts[IDD_OBJECT_CHOOSER] = [kindButton](CDialog& d) {
                d.CheckRadioButton(IDC_CHOOSE_ALTERNATIVE, IDC_CHOOSE_PREFSET, kindButton);
                d.ClickButton(IDOK);
            };
            if (t.kind == Kind::kCategory)
                goAhead.picks = {static_cast<category*>(o)->catmeasure->name(), t.name};
            else
                goAhead.picks = {t.name};
            // A window with an Edit > Delete of its own deletes its selection instead.
            theMainFrame->SendMessage(WM_COMMAND, ID_EDIT_DELETE);
            platform::PumpMessages();
            break;
        }
        case Path::kSetsDialog:
            DeleteInListDialog(ID_SELECT_PREFSETS, IDD_SELECT_PREFSETS, IDC_PREFSETS_DELETE,
                               t.name);
            break;
        case Path::kScenarios:
            DeleteInListDialog(ID_SELECT_SCENARIOS, IDD_SELECT_SCENARIOS, IDC_SCENARIOS_DELETE,
                               t.name);
            break;
        default:
            FAIL() << "not a deletion of one object";
        }
        goAhead.picks.clear();
        goAhead.scripts.clear();
        platform::PumpMessages();
        EXPECT_EQ(Find(t.kind, t.name), nullptr) << "the object was not deleted; " << Asked();
    }

    // The dialog of the command lists the objects: the one named is picked, Delete, Close.
    void DeleteInListDialog(int command, int templateId, int deleteButton, const char16_t* name) {
        goAhead.picks = {name};
        goAhead.scripts[templateId] = [this, deleteButton](CDialog& d) {
            goAhead.Pick(d);
            d.ClickButton(deleteButton);
            d.ClickButton(IDCANCEL);
        };
        EXPECT_TRUE(Command(command)) << "the menu command is greyed";
    }

    void UndoAnAddition() {
        QZSpread& w = OpenMatrix();
        const int before = theAnalysis->numalts();
        ASSERT_TRUE(Command(ID_ADD_ALTERNATIVE));
        ASSERT_EQ(theAnalysis->numalts(), before + 1);
        (void)w;
        // The window was told of the alternative; Undo, in the window the edit was made in,
        // takes it away.
        ASSERT_TRUE(Command(ID_EDIT_UNDO)) << "Undo is greyed";
        EXPECT_EQ(theAnalysis->numalts(), before);
    }

    // ---- what follows a deletion ----
    // Messages pumped, every window still open updated, painted and saved as text.
    void Exercise() {
        platform::PumpMessages();
        theMainFrame->AnalysisChanged(1, nullptr);
        platform::PumpMessages();
        for (CWnd* child : theMainFrame->Children()) {
            auto* frame = dynamic_cast<CMDIChildWnd*>(child);
            if (!frame) continue;
            const HWND handle = frame->GetSafeHwnd();
            Activate(handle);
            if (!IsOpen(handle)) continue;
            if (auto* v = dynamic_cast<CMavQZNView*>(frame->GetActiveView())) {
                view = v;
                frameWnd = frame;
                Paint();
                if (Enabled(ID_SAVE_AS_TEXT)) Command(ID_SAVE_AS_TEXT);
            }
        }
        platform::PumpMessages();
    }

    std::u16string copy;
    HWND rowFrame{};
};

TEST_P(ObjectDeletion, TheWindowClosesOrGoesOnWithoutWhatWasDeleted) {
    const Case& c = GetParam();
    rowFrame = OpenRowWindow(Row());
    ASSERT_TRUE(IsOpen(rowFrame));
    switch (c.path) {
    case Path::kFileNew:
        ASSERT_TRUE(Command(ID_FILE_NEW));
        break;
    case Path::kFileOpen:
        ASSERT_TRUE(Command(ID_FILE_OPEN));
        break;
    case Path::kUndoAddition:
        UndoAnAddition();
        break;
    default:
        Delete(*c.target, c.path);
        break;
    }
    if (HasFatalFailure()) return;
    const bool replaced = c.path == Path::kFileNew || c.path == Path::kFileOpen;
    if (replaced) {
        // What a closing window posts as it goes must not reach the analysis that replaced
        // the one it showed: the new one is unchanged and no assessment goes on in it.
        platform::PumpMessages();
        EXPECT_FALSE(theCurrentDoc && theCurrentDoc->IsModified())
            << "the new analysis is marked changed";
        EXPECT_FALSE(theAnalysis->assessing) << "the new analysis is left assessing";
    }
    Exercise();
    if (replaced) {
        EXPECT_FALSE(IsOpen(rowFrame)) << "a window outlived the analysis it showed";
    } else if (c.target && c.target->closes) {
        EXPECT_FALSE(IsOpen(rowFrame)) << "the window still shows what was deleted";
    } else {
        EXPECT_TRUE(IsOpen(rowFrame)) << "the window closed instead of going on";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ObjectDeletion, ::testing::ValuesIn(Cases()), CaseName);

TEST(ObjectDeletionTable, EveryWindowKindIsOpenedOrSaidWhyNot) {
    for (const WindowKindSpec& k : WindowKinds()) {
        bool listed = NotInTheTable().contains(k.id);
        for (const WindowRow& r : Rows())
            listed = listed || r.templateId == k.id;
        EXPECT_TRUE(listed) << "window kind " << k.id << " (" << base::toUtf8(k.viewClass)
                            << ") is neither in the table nor said to be left out";
    }
}

} // namespace
