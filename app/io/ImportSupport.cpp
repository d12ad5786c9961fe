/*
 * Helps an import add alternatives and clear away the blank one. Records are pasted by lending
 * them to the analysis's clipboard slot. The placeholder is recognised by its default name, empty
 * comments and lack of entered levels, and is tested again before deletion because the import may
 * have filled it.
 */
#include "app/io/ImportSupport.h"

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/cutcopies.h"
#include "model/core/level.h"
#include "model/core/measure.h"

namespace io {

namespace {

bool Untouched(analysis& a, alter* x) {
    if (x->namestr() != u"NEW ALTERNATIVE" || !x->comments.empty()) return false;
    for (int i = 0; i < a.nummeas(); ++i) {
        measure* m = a.m(i);
        if (x->levelentered(m)) return false;
        for (int k = 0; k < m->numcats(); ++k)
            if (x->levelentered(m->categories.c(k))) return false;
    }
    return true;
}

} // namespace

alter* PasteThroughClipboard(analysis& a, cutalt* record) {
    record->uniquename();
    QZObject* held = a.clipboard;
    a.clipboard = record;
    alter* pasted = a.pastealt();
    a.clipboard = held;
    return pasted;
}

alter* UntouchedOnlyAlternative(analysis& a) {
    if (a.numalts() != 1) return nullptr;
    alter* x = a.a(0);
    return x && Untouched(a, x) ? x : nullptr;
}

void DeletePlaceholder(analysis& a, alter* placeholder) {
    // Find comes before Untouched, so a pointer no longer in the list is not followed.
    if (!placeholder || a.numalts() < 2 || a.alts.Find(placeholder) < 0) return;
    if (Untouched(a, placeholder)) a.delalt(placeholder, false);
}

} // namespace io
