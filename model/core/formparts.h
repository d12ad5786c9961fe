// The analysis file's form in parts, in the order the file holds them.
#pragma once

#include <functional>
#include <utility>

#include "model/core/ViewPreference.h"
#include "model/core/typedarrs.h"

class analysis;
class qzarray;

// The file's top-level arrays of whole records are parts whose head (the array's class id and
// count) and elements may each be written alone; every other part is written whole. Whether
// alone or one after the other, a part puts on the analysis's write stream the bytes it has in
// the whole form, so that a form may be taken, or one place of it looked at, part by part.
class formparts {
public:
    enum part : int {
        header,   // the signature, the wide-character marker and the file type
        measures, // sections 1 to 5: the model's arrays
        goals,
        alternatives,
        sets,
        members,
        settings,   // sections 6 to 18
        groupinput, // the group-input settings of a group file; nothing in any other
        layout,     // sections 20 and 21
        groups,     // sections 22 to 24
        scenario,
        scenarios,
        viewprefs,  // section 25
        options,    // sections 26 to 30
        brainstorm, // section 31
        vertical,
        count
    };

    // The view preferences the form holds are the analysis's, or with handover those it
    // makes when that part is first written (none when it makes none): the application hands
    // over its own only when they are needed.
    using viewprefsource = std::function<viewpreferencearr*()>;
    explicit formparts(analysis& a, viewprefsource handover = {})
        : a(a), handover(std::move(handover)) {}
    ~formparts();
    formparts(const formparts&) = delete;
    formparts& operator=(const formparts&) = delete;

    // The array whose head and elements make up the part; null for a part written whole.
    qzarray* array(int part);
    // The part whole, its elements included.
    void write(int part);
    void writehead(int part);
    void writeelement(int part, int position);

private:
    analysis& a;
    viewprefsource handover;
    viewpreferencearr* handed = nullptr; // owned
    bool handedover = false;
    // Written for an analysis that holds no view preferences.
    viewpreferencearr noprefs;
};
