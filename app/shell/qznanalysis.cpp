/*
 * Connects the model's analysis to the user interface: deletions are reported to the main frame,
 * and the model's questions and errors go to the user. Each deletion override passes the base
 * class's deletion to Removed as a callable, so the report goes out only after it has succeeded.
 * The main frame may be absent, and the reports are then skipped.
 */
#include "app/shell/qznanalysis.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "model/core/category.h"
#include "model/core/measure.h"
#include "model/core/typedarrs.h"
#include "model/prefs/trade.h"
#include "platform/core/WinConst.h"

namespace {

template <class Object, class Delete>
bool Removed(Object* object, std::vector<const void*> freed, Delete deletion) {
    // Noted before the deletion and handed on after it, when the objects are gone: ObjectsRemoved
    // may compare these addresses but must not follow them.
    freed.push_back(object);
    if (!deletion()) return false;
    if (theMainFrame) theMainFrame->ObjectsRemoved(freed);
    return true;
}

} // namespace

qznanalysis::qznanalysis() : analysis(true) {}

bool qznanalysis::delmeas(measure* m, bool flag) {
    // Collected first, because the measure's list of categories cannot be read once the measure is
    // deleted.
    std::vector<const void*> categories;
    for (int i = 0; m && i < m->numcats(); ++i)
        categories.push_back(m->categories.c(i));
    return Removed(m, categories, [&] { return analysis::delmeas(m, flag); });
}

bool qznanalysis::delgoal(goal* g, bool flag) {
    return Removed(g, {}, [&] { return analysis::delgoal(g, flag); });
}

bool qznanalysis::delalt(alter* a, bool flag) {
    return Removed(a, {}, [&] { return analysis::delalt(a, flag); });
}

bool qznanalysis::delcat(category* c, bool flag) {
    return Removed(c, {}, [&] { return analysis::delcat(c, flag); });
}

bool qznanalysis::deltset(tradeset* t, bool flag) {
    return Removed(t, {}, [&] { return analysis::deltset(t, flag); });
}

void qznanalysis::beforeflush() {
    // Another analysis being flushed must not close the windows of the program's current one.
    if (theMainFrame && theAnalysis == this) theMainFrame->AnalysisReplaced();
}

int qznanalysis::message(const char16_t* text) {
    return AskYesNoCancel(text ? text : u"");
}

void qznanalysis::qzerror(const char16_t* text) {
    std::u16string_view shown = text ? text : u"";
    if (errorSink) {
        // The break goes between texts, not after them: "a" and then "b" collect as "a\nb".
        if (!errorSink->empty()) *errorSink += u'\n';
        *errorSink += shown;
        return;
    }
    ShowError(shown);
}

// The main frame's pick without its assessment-state side effect: the chosen position is the
// state here. The model asks this of an analysis with or without a main frame.
int qznanalysis::getdelname() {
    int chosen =
        PickOneByName(theMainFrame, linktrades, true, u"Select a redundant tradeoff to delete");
    // Position 0 is a valid pick, so only a negative value means no choice, and assessstate then
    // stays as it was.
    if (chosen < 0) return -1;
    assessstate = chosen;
    return 1;
}
