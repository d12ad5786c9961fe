// A forward-only reader of an XML text: its elements, their attributes and their texts one
// at a time, without a document tree. A sheet of a million cells would make a tree of a few
// hundred megabytes; read this way it needs none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace workbook {

class XmlPull {
public:
    enum class Event { Start, End, Text, Done, Error };

    // No file this program reads nests or names things this much; past it the text is refused,
    // so that no text makes the reader's own lists grow with it.
    static constexpr std::size_t kMostDepth = 256;
    static constexpr std::size_t kMostAttributes = 1024;

    explicit XmlPull(std::string_view xml) : xml_(xml) {}

    // The next element start, element end (also after an empty element's start), text or CDATA
    // section (texts of blanks alone are left out), the end of the document, or an error that
    // ends the reading. Comments, processing instructions and the document type are skipped.
    Event Next();

    // The current element's name without its namespace prefix (for Start and End).
    std::string_view Name() const { return name_; }
    // Elements open around the current one: 1 for the root's start.
    int Depth() const { return static_cast<int>(open_.size()); }
    // The value of the current start's attribute of that local name, entities resolved; false
    // when it has none.
    bool Attribute(std::string_view local, std::string& value) const;
    // The current text, entities resolved and line ends made "\n".
    const std::string& Text() const { return text_; }
    // Why the reading stopped at Error.
    const std::string& Error() const { return error_; }
    // How many bytes of the text have been read.
    std::size_t Position() const { return at_; }

private:
    struct Attr {
        std::string_view name;
        std::string_view raw;
    };
    Event Fail(const char* why);
    Event Markup();
    Event StartTag();
    Event EndTag();
    Event CharacterData();
    bool Skip(std::string_view until);
    bool ReadName(std::string_view& name);
    void SkipBlanks();

    std::string_view xml_;
    std::size_t at_ = 0;
    std::vector<std::string_view> open_;
    std::vector<Attr> attributes_;
    std::string_view name_;
    std::string text_;
    std::string error_;
    bool pendingEnd_ = false;
    bool rootSeen_ = false;
};

} // namespace workbook
