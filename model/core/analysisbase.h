// analysisbase: the part of the analysis that the object base, the stream, the arrays and the
// library's text helpers rely on; `analysis` derives from it.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/QZObject.h"
#include "model/core/iostr.h"
#include "model/core/namestyles.h"

class member;
class namedclass;

// The vocabulary words, in their stored order.
enum class vocab : int {
    measure,
    goal,
    alternative,
    prefset,
    utility,
    level,
    weight,
    importance,
    group,
    scenario,
    portfolio,
    frontier,
    count
};

// Reporting: the library speaks to the user only through message and qzerror. Their bodies
// here show nothing (message answers 6, Yes); the application's analysis overrides them with
// message boxes. Reading: the stream asks refobj and refmember for the stored objects a
// reference names. Texts: name, longname and the formatting helpers read the display settings
// and compose their results in the shared buffers below.
class analysisbase : public QZObject {
public:
    static constexpr int bufsize = 512;

    ~analysisbase() override;
    analysisbase(const analysisbase&) = delete;
    analysisbase& operator=(const analysisbase&) = delete;

    // Asks the user a question; answers a message-box button code (6 Yes, 7 No, 2 Cancel).
    virtual int message(const char16_t* text);
    // Reports an error or a warning.
    virtual void qzerror(const char16_t* text);
    // The measure (258), goal (259) or alternative (260) at an index; null when there is none.
    virtual namedclass* refobj(std::uint16_t classid, std::int32_t index);
    // The measure (258) or goal (259) at an index as a member; null when there is none.
    virtual member* refmember(std::uint16_t classid, std::int32_t index);

    // The vocabulary word for a class id: the user's words for measures, goals, alternatives,
    // preference sets, scenarios and groups, "Tradeoff" and "Category", otherwise "".
    const char16_t* nameext(std::uint16_t classid) const;
    const std::u16string& word(vocab w) const { return words[static_cast<int>(w)]; }

    iostr readstream;  // bound to this analysis; the reader sets its file
    iostr writestream; // bound to this analysis; the writer sets its file

    std::int32_t filetype = 54; // type of the file being read
    bool widefile = true;       // the file being read stores 2-byte characters
    bool group;                 // a group analysis

    double uscalelow = 0.0;  // utility shown for 0
    double uscalehigh = 1.0; // utility shown for 1
    std::int32_t udecimals = 3;
    std::int32_t wdecimals = 3;
    std::int32_t namedisplay = IDC_NAMES_BY_NAME;
    std::u16string words[static_cast<int>(vocab::count)]; // at most 20 characters each

    // Shared result buffers: a text returned in one stays valid only until the next call that
    // uses the same buffer. The first serves name, getname and id; the second longname; the
    // third a member's units.
    char16_t namebuf[bufsize] = {};
    char16_t longbuf[bufsize] = {};
    char16_t unitbuf[bufsize] = {};

protected:
    explicit analysisbase(bool group);
};
