// The item store shared by list boxes and combo boxes, with the case-insensitive comparison
// Windows sorts and searches them by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Compares as a Windows list box sorts, close to the user locale's case-insensitive order:
// case is ignored; blanks and punctuation come before digits and digits before letters;
// accented Latin letters sort with their base letter, after it only when all else is equal;
// hyphens and apostrophes count only when the texts are otherwise equal. Returns <0, 0 or >0.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

// True when text starts with prefix under the same comparison of characters.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix);

class ListItems {
public:
    struct Item {
        std::u16string text;
        std::uintptr_t data = 0;
        bool selected = false;
    };

    explicit ListItems(bool sorted = false) : sorted_(sorted) {}
    void SetSorted(bool sorted) { sorted_ = sorted; }
    bool Sorted() const { return sorted_; }

    // Sorted stores put the text after the items that compare equal to it.
    int Add(std::u16string text);
    int Insert(int index, std::u16string text); // -1 appends; never sorts
    bool Delete(int index);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    // The item's text (its length, or -1 when there is no such item).
    int GetText(int index, std::u16string& text) const;
    std::u16string Text(int index) const {
        return Valid(index) ? (*this)[index].text : std::u16string();
    }
    int TextLength(int index) const {
        return Valid(index) ? static_cast<int>((*this)[index].text.size()) : -1;
    }
    bool SetData(int index, std::uintptr_t data);
    std::uintptr_t Data(int index) const; // -1 cast when there is no such item
    Item& operator[](int index) { return items_[static_cast<std::size_t>(index)]; }
    const Item& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }

    // Searches begin with the item after start (the first item when start is -1 or out of
    // range), go to the end and wrap around to start itself. -1 when nothing matches.
    int FindPrefix(int start, std::u16string_view prefix) const;
    int FindExact(int start, std::u16string_view text) const;

private:
    template <typename Match> int Search(int start, Match match) const;
    bool sorted_;
    std::vector<Item> items_;
};

} // namespace platform
