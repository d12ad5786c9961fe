// ViewPreference: the colours of one kind of window by item name, stored with the analysis.
#pragma once

#include <cstdint>

#include "model/core/QZObject.h"
#include "model/core/strvect.h"

// The application builds one per window kind (its view id), with the item names its views ask
// getColor for; the analysis file carries the list so the colours travel with the analysis.
class ViewPreference : public QZObject {
public:
    // At most this many items have a colour.
    static constexpr int maxcolors = 100;

    ViewPreference();
    // Copies would share the name list; dup makes a copy with names of its own.
    ViewPreference(const ViewPreference&) = delete;
    ViewPreference& operator=(const ViewPreference&) = delete;
    ~ViewPreference() override;

    std::uint16_t isA() const override;
    // prefno, modified as an int, viewid, the 100 colours (unsigned 32-bit), then the item
    // names as an array record of string objects (under the string list's class id, 314).
    void write(analysis* a) override;
    // Reads what write wrote; any non-zero stored modified value is true.
    void read(analysis* a) override;

    // A copy with the same colours, names (copied), modified flag and view id; prefno 0.
    ViewPreference* dup() const;
    // The colour of the first item of that name; 0 for a null or unknown name and for an item
    // at position 100 or later.
    std::uint32_t getColor(const char16_t* item) const;

    std::int32_t prefno = 0; // kept and stored for the application; not copied by dup
    std::uint32_t colors[maxcolors] = {};
    strvect itemnames; // name i belongs to colour i; owns its texts
    bool modified = false;
    std::int32_t viewid = -1; // the window kind; the application uses 100 to 303
};

// A new default view preference on the library's heap; null when memory runs out.
ViewPreference* makeviewpreference();
