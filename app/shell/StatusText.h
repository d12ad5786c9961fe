// The preference-set text of the main frame's status bar.
#pragma once

#include <cstdint>
#include <string>

struct PrefSetStatus {
    bool assessing = false;        // an assessment window is open: no changes allowed
    std::u16string setName;        // the current preference set's name
    std::uint16_t classId = 0;     // 263 plain set, 325 named group, 326 anonymous group
    int respondent = 0;            // the set's current respondent
    std::u16string respondentName; // a named group's name for that respondent
};

// "PS: <name>", prefixed "Assessing: No changes allowed. " while assessing, followed by
// " - <respondent>" for a named group and " - Consensus" or " - Average" for an anonymous one.
std::u16string FormatStatusText(const PrefSetStatus& status);
