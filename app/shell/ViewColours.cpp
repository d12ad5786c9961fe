/*
 * Builds the default colour table of the windows and looks colours up in it. SetDefaults gives
 * every view id the two common items, then appends the own items of the kinds listed in
 * KindDefaults, whose longer lists are made by Cycle and its callers. An item's name and colour
 * share one position, so getColor walks both together and the first match wins. An index outside
 * the table turns into null in both vp overloads, and ForView relies on that for ids out of range.
 */
#include "app/shell/ViewColours.h"

namespace {

// The name is a bare pointer, valid for the whole run because the lists here fill it from string
// literals. ViewColours::add makes its own string of it.
struct ColourItem {
    const char16_t* name;
    COLORREF color;
};

// The viewid must lie within 100-303, since SetDefaults uses the entry it finds without a test for
// null. The items follow the two common ones in the order given: "Bars" of kind 105 lands at
// position 2 of its entry.
struct KindItems {
    int viewid;
    std::vector<ColourItem> items;
};

// Sixteen colours that several kinds cycle through, with their own names.
std::vector<ColourItem> Cycle(const char16_t* const (&names)[16]) {
    // Paired with the caller's names by position: the ninth name, at position 8, takes RGB(100,
    // 100, 100).
    static constexpr COLORREF colors[16] = {
        RGB(10, 10, 10),    RGB(227, 10, 10),   RGB(10, 227, 10),   RGB(10, 10, 227),
        RGB(227, 227, 10),  RGB(227, 10, 227),  RGB(10, 227, 227),  RGB(227, 227, 227),
        RGB(100, 100, 100), RGB(250, 100, 100), RGB(100, 250, 100), RGB(100, 100, 250),
        RGB(250, 250, 100), RGB(250, 100, 250), RGB(100, 250, 250), RGB(250, 250, 250)};
    std::vector<ColourItem> out;
    for (int i = 0; i < 16; ++i)
        out.push_back({names[i], colors[i]});
    return out;
}

std::vector<ColourItem> StackItems() {
    static constexpr const char16_t* names[16] = {
        u"Stack 1",  u"Stack 2",  u"Stack 3",  u"Stack 4",  u"Stack 5",  u"Stack 6",
        u"Stack 7",  u"Stack 8",  u"Stack 9",  u"Stack 10", u"Stack 11", u"Stack 12",
        u"Stack 13", u"Stack 14", u"Stack 15", u"Stack 16"};
    // The three items added below repeat those of kind 105, name and colour, which makes nineteen
    // items here and twenty-one in the entry of view 114.
    std::vector<ColourItem> out = Cycle(names);
    out.push_back({u"Bars", RGB(0, 128, 0)});
    out.push_back({u"Failed cutoff bars", RGB(255, 164, 164)});
    out.push_back({u"Range lines", RGB(0, 0, 0)});
    return out;
}

// The sensitivity graph lists "Line 8" twice and stops at "Line 15"; it asks only for
// "Line 1" to "Line 14", so the first "Line 8" is the one in use.
std::vector<ColourItem> LineItems() {
    static constexpr const char16_t* names[16] = {u"Line 1",  u"Line 2",  u"Line 3",  u"Line 4",
                                                  u"Line 5",  u"Line 6",  u"Line 7",  u"Line 8",
                                                  u"Line 8",  u"Line 9",  u"Line 10", u"Line 11",
                                                  u"Line 12", u"Line 13", u"Line 14", u"Line 15"};
    return Cycle(names);
}

std::vector<ColourItem> BarItems() {
    static constexpr const char16_t* names[16] = {
        u"Bar 1", u"Bar 2",  u"Bar 3",  u"Bar 4",  u"Bar 5",  u"Bar 6",  u"Bar 7",  u"Bar 8",
        u"Bar 9", u"Bar 10", u"Bar 11", u"Bar 12", u"Bar 13", u"Bar 14", u"Bar 15", u"Bar 16"};
    return Cycle(names);
}

std::vector<ColourItem> ScatterItems() {
    static constexpr const char16_t* names[16] = {u"Label 1", u"Label 2", u"Label 3", u"Label 4",
                                                  u"Label 5", u"Label 6", u"Label 7", u"Label 8",
                                                  u"",        u"",        u"",        u"",
                                                  u"",        u"",        u"",        u""};
    std::vector<ColourItem> out = Cycle(names);
    // Cycle insists on sixteen names, and only the first eight are wanted here. The eighth then
    // trades its RGB(227, 227, 227) for a darker grey, and the two items added after it bring the
    // list to ten.
    out.resize(8);
    out[7].color = RGB(167, 167, 167);
    out.push_back({u"Unlabeled", RGB(0, 145, 0)});
    out.push_back({u"Floating text", RGB(0, 100, 0)});
    return out;
}

const std::vector<KindItems>& KindDefaults() {
    // Built at the first call and shared by the later ones. A view id that is not listed here
    // keeps just "Background" and "Text".
    static const std::vector<KindItems> kinds = {
        {105,
         {{u"Bars", RGB(0, 128, 0)},
          {u"Failed cutoff bars", RGB(255, 164, 164)},
          {u"Range lines", RGB(0, 0, 0)}}},
        {117,
         {{u"Goal node background", RGB(255, 255, 255)},
          {u"Measure node background", RGB(255, 255, 255)},
          {u"Category node background", RGB(255, 255, 255)},
          {u"Goal name text", RGB(117, 0, 0)},
          {u"Goal descr. text", RGB(184, 29, 29)},
          {u"Measure name text", RGB(117, 0, 0)},
          {u"Measure descr. text", RGB(184, 29, 29)},
          {u"Category name text", RGB(117, 0, 0)},
          {u"Category descr. text", RGB(184, 29, 29)},
          {u"Lines", RGB(0, 0, 0)},
          {u"Shadows", RGB(108, 0, 0)},
          {u"Selected node", RGB(0, 255, 0)},
          {u"Status = completed", RGB(0, 0, 255)},
          {u"Status = not completed", RGB(255, 0, 0)},
          {u"Status = indeterminate", RGB(128, 128, 128)}}},
        {114, StackItems()},
        {116, LineItems()},
        {151,
         {{u"Best alt text", RGB(0, 179, 0)},
          {u"Worst alt text", RGB(213, 0, 0)},
          {u"Best alt bars", RGB(0, 193, 0)},
          {u"Worst alt bars", RGB(198, 0, 0)},
          {u"Total text", RGB(0, 30, 0)},
          {u"Total bar", RGB(0, 30, 0)}}},
        {152,
         {{u"Best alt text", RGB(0, 179, 0)},
          {u"Worst alt text", RGB(213, 0, 0)},
          {u"Total text", RGB(0, 30, 0)}}},
        {106, ScatterItems()},
        {150, BarItems()},
        {122,
         {{u"Goal Text", RGB(0, 255, 0)},
          {u"Goal Bars", RGB(0, 255, 0)},
          {u"Measure Text", RGB(0, 0, 255)},
          {u"Measure Bars", RGB(0, 0, 255)}}},
        {123, {{u"Alternative Text", RGB(117, 0, 0)}, {u"Alternative Bars", RGB(255, 255, 0)}}},
    };
    return kinds;
}

} // namespace

COLORREF ViewColours::getColor(std::u16string_view item) const {
    // The second bound keeps the index inside the colour array even if itemnames, a public member,
    // has grown past it.
    for (std::size_t i = 0; i < itemnames.size() && i < colors.size(); ++i)
        if (itemnames[i] == item) return colors[i];
    // This is also the value of RGB(0, 0, 0), so a caller cannot tell a missing item from a black
    // one such as "Range lines".
    return 0;
}

void ViewColours::add(std::u16string_view item, COLORREF color) {
    if (itemnames.size() >= colors.size()) return;
    // The number of names is the next free position, so the colour has to be stored before the
    // name is appended; afterwards the count would point one place too far.
    colors[itemnames.size()] = color;
    itemnames.emplace_back(item);
}

void ViewColourTable::SetDefaults() {
    ViewColours common;
    common.add(u"Background", RGB(239, 255, 241));
    common.add(u"Text", RGB(117, 0, 0));
    // Replaces all 204 entries (303 - 100 + 1) by copies of the common one, so colours edited
    // earlier are lost and modified is false again. The copies carry viewid -1 until the loop
    // below numbers them.
    entries_.assign(count, common);
    for (int i = 0; i < count; ++i)
        entries_[static_cast<std::size_t>(i)].viewid = firstViewId + i;
    for (const KindItems& kind : KindDefaults()) {
        // Not null for the ids listed in KindDefaults, which all lie in the table: 105 gives index
        // 5, 152 gives index 52.
        ViewColours* entry = ForView(kind.viewid);
        for (const ColourItem& item : kind.items)
            entry->add(item.name, item.color);
    }
}

ViewColours* ViewColourTable::vp(int index) {
    // A view id of 99 arrives here from ForView as index -1 and yields null.
    return index < 0 || index >= size() ? nullptr : &entries_[static_cast<std::size_t>(index)];
}

const ViewColours* ViewColourTable::vp(int index) const {
    return index < 0 || index >= size() ? nullptr : &entries_[static_cast<std::size_t>(index)];
}
