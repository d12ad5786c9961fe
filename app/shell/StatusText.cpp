/*
 * Builds the text in two steps, the prefix with the set's name and then a suffix chosen by class
 * id; a plain set gets no suffix.
 */
#include "app/shell/StatusText.h"

#include "base/format.h"
#include "model/core/classids.h"

std::u16string FormatStatusText(const PrefSetStatus& status) {
    std::u16string text = base::format(
        status.assessing ? u"Assessing: No changes allowed. PS: %s" : u"PS: %s", status.setName);
    if (status.classId == cid::namedgroup)
        text += base::format(u" - %s", status.respondentName);
    else if (status.classId == cid::anongroup)
        text += status.respondent == 0 ? u" - Consensus" : u" - Average";
    return text;
}
