// The window colours of every view kind: named colour items per view id, with their defaults.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WinTypes.h"

// The colour settings of one window kind: named drawing items ("Background", "Text", then the
// kind's own) and a colour for each, at the same position. Shaped like the model's stored view
// preference, so the document can copy between the two.
struct ViewColours {
    static constexpr int maxColors = 100;

    int viewid = -1;
    bool modified = false;
    std::vector<std::u16string> itemnames;
    std::array<COLORREF, maxColors> colors{};

    // The colour of the first item of that name; 0 when the entry does not list it.
    COLORREF getColor(std::u16string_view item) const;
    // Appends an item; ignored once all colour places are taken.
    void add(std::u16string_view item, COLORREF color);
};

// The main frame's table: one entry per view id from 100 to 303, the entry of view id n at
// index n - 100.
class ViewColourTable {
public:
    static constexpr int firstViewId = 100;
    static constexpr int lastViewId = 303;
    static constexpr int count = lastViewId - firstViewId + 1;

    ViewColourTable() { SetDefaults(); }

    // Empties the table and fills it with the default colours of every window kind.
    void SetDefaults();
    int size() const { return static_cast<int>(entries_.size()); }
    // The entry at an index; null outside the table.
    ViewColours* vp(int index);
    const ViewColours* vp(int index) const;
    // The entry of a view id; null for an id outside 100-303.
    ViewColours* ForView(int viewid) { return vp(viewid - firstViewId); }
    const ViewColours* ForView(int viewid) const { return vp(viewid - firstViewId); }

private:
    std::vector<ViewColours> entries_;
};
