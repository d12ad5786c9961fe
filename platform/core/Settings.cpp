/*
 * Keeps named text values in an INI file and, on top of that store, a menu's list of recently
 * opened files. Construction loads the file through Load and Parse into a map of sections; the
 * getters read that map alone, while a write or delete changes the map first and then has Save
 * rewrite the whole file from Serialize. A non-empty unread_ marks a file that exists but could
 * not be read, and Save then leaves it untouched. CRecentFileList holds its paths in memory, so
 * what Add and Remove do reaches the store when WriteList runs.
 */
#include "platform/core/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/format.h"
#include "base/parse.h"
#include "base/regularfile.h"
#include "base/replacefile.h"
#include "base/text.h"

namespace platform {

namespace {

// Lower-case ASCII letters lie 32 above the upper-case ones ('A' is 65, 'a' is 97). Letters
// outside ASCII pass unchanged, so names that differ in the case of an accented letter stay two
// names.
char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// Values keep everything on one line: backslash, line feed and carriage return are escaped,
// and leading or trailing blanks are protected by quotes.
std::string Escape(std::u16string_view value) {
    std::string out;
    // Going byte by byte is enough: in UTF-8 the bytes of a multi-byte character are all above 127
    // and cannot be mistaken for a backslash or a line end.
    for (char c : base::toUtf8(value)) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    // A value that starts with a quote is wrapped as well; otherwise Unescape would take a quoted
    // value's own quotes for the protecting pair and strip them.
    if (!out.empty() && (out.front() == ' ' || out.back() == ' ' || out.front() == '"'))
        out = "\"" + out + "\"";
    return out;
}

std::u16string Unescape(std::string_view text) {
    // The protecting quotes were added after escaping, so they come off before the backslashes are
    // undone.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char n = text[++i];
        out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    }
    return base::fromUtf8(out);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Dropping the carriage return lets Parse, which splits at line feeds, read files with CRLF
    // line ends.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Names may not hold the characters that delimit them in the file.
bool ValidName(std::u16string_view name, bool section) {
    if (name.empty()) return false;
    for (char16_t c : name) {
        if (c == u'\n' || c == u'\r') return false;
        // A section name ends at the first ']' and an entry name at the first '=', so each kind
        // forbids its own delimiter: "a=b" can name a section but not an entry.
        if (section ? c == u']' : c == u'=') return false;
    }
    // Parse would trim outer blanks, and would take a line starting with one of these characters
    // for a section header or a comment.
    return name.front() != u' ' && name.back() != u' ' && name.front() != u'[' &&
           name.front() != u';' && name.front() != u'#';
}

// Never returns an empty text, because Save takes an empty unread_ to mean that the file may be
// replaced.
std::u16string NotAFile(mode_t kind) {
    std::u16string what = base::kindname(kind);
    return what.empty() ? u"it is not a file" : u"it is " + what + u", not a file";
}

} // namespace

// Orders both maps. Names that differ in ASCII case count as one key, and the spelling stored
// first stays: writing "FILE1" over "File1" changes the value but not the name in the file.
bool Settings::NoCase::operator()(const std::u16string& a, const std::u16string& b) const {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char16_t x, char16_t y) { return FoldAscii(x) < FoldAscii(y); });
}

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

// Only builds the path; the folders are made by Save. A variable that is set but empty counts as
// unset, and with neither variable the system's temporary folder serves.
std::filesystem::path Settings::DefaultPath(std::u16string_view key, std::u16string_view profile) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / base::toUtf8(key) / (base::toUtf8(profile) + ".ini");
}

void Settings::Load() {
    base::filecontents file = base::readregular(file_.string(), kLargestFile);
    switch (file.outcome) {
    case base::readoutcome::read:
        Parse(file.bytes);
        return;
    // unread_ stays empty here, so the first write may create the file.
    case base::readoutcome::missing:
        return;
    case base::readoutcome::notafile:
        unread_ = NotAFile(file.kind);
        return;
    case base::readoutcome::toolarge:
        unread_ = u"it is larger than 1 MB";
        return;
    case base::readoutcome::unreadable:
        unread_ = base::failurereason(file.error);
        // A reason must be present even when the system names none, since Save tells an unread
        // file by it.
        if (unread_.empty()) unread_ = u"the system refused to read it";
        return;
    }
}

// Replaces the whole store without touching the disk. Sections that appear twice are merged, and
// of two entries with the same name the later one wins.
void Settings::Parse(std::string_view text) {
    sections_.clear();
    Section* current = nullptr;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            if (close == std::string_view::npos) {
                // After a header without ']' the entries that follow are skipped rather than added
                // to the section before it.
                current = nullptr;
                continue;
            }
            // Map elements do not move when others are inserted, so the pointer stays good while
            // more sections are added. For "[Main]" close is 5, and the 4 characters from position
            // 1 are the name.
            current = &sections_[base::fromUtf8(Trim(line.substr(1, close - 1)))];
            continue;
        }
        // Splitting at the first '=' lets a value contain more of them: "a=b=c" gives entry "a"
        // the value "b=c".
        std::size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos) continue;
        std::u16string name = base::fromUtf8(Trim(line.substr(0, eq)));
        if (!name.empty()) (*current)[name] = Unescape(Trim(line.substr(eq + 1)));
    }
}

std::string Settings::Serialize() const {
    std::string out;
    for (const auto& [name, section] : sections_) {
        // Deleting its last entry leaves a section in the map with nothing in it; it is left out
        // here and in Sections.
        if (section.empty()) continue;
        out += "[" + base::toUtf8(name) + "]\n";
        for (const auto& [entry, value] : section)
            out += base::toUtf8(entry) + "=" + Escape(value) + "\n";
        out += "\n";
    }
    return out;
}

bool Settings::Save() const {
    // A store made without a file lives in memory, and its writes count as successful.
    if (file_.empty()) return true;
    if (!unread_.empty()) return false;
    std::error_code ec;
    // The error is not looked at: if the folder is not there, writing the file below fails and
    // gives the result.
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::string text = Serialize();
    return base::replacecontents(
        file_, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

std::optional<std::u16string> Settings::GetString(std::u16string_view section,
                                                  std::u16string_view entry) const {
    auto s = sections_.find(std::u16string(section));
    if (s == sections_.end()) return std::nullopt;
    auto e = s->second.find(std::u16string(entry));
    if (e == s->second.end()) return std::nullopt;
    return e->second;
}

std::u16string Settings::GetString(std::u16string_view section, std::u16string_view entry,
                                   std::u16string_view fallback) const {
    auto v = GetString(section, entry);
    return v ? *v : std::u16string(fallback);
}

int Settings::GetInt(std::u16string_view section, std::u16string_view entry, int fallback) const {
    auto v = GetString(section, entry);
    if (!v) return fallback;
    std::size_t end = 0;
    long long n = base::parseInteger(*v, &end);
    // The whole text must be a number within int's range: "12px", an empty value and "3000000000"
    // all give the fallback.
    if (end == 0 || end != v->size() || n < INT32_MIN || n > INT32_MAX) return fallback;
    return static_cast<int>(n);
}

// False means either a name that cannot be stored, with nothing changed, or a failed save, after
// which the store already holds the new value.
bool Settings::WriteString(std::u16string_view section, std::u16string_view entry,
                           std::u16string_view value) {
    if (!ValidName(section, true) || !ValidName(entry, false)) return false;
    sections_[std::u16string(section)][std::u16string(entry)] = std::u16string(value);
    return Save();
}

bool Settings::WriteInt(std::u16string_view section, std::u16string_view entry, int value) {
    return WriteString(section, entry, base::format(u"%d", value));
}

// Also false when there was no such entry; the file is then not rewritten.
bool Settings::DeleteEntry(std::u16string_view section, std::u16string_view entry) {
    auto s = sections_.find(std::u16string(section));
    if (s == sections_.end() || s->second.erase(std::u16string(entry)) == 0) return false;
    return Save();
}

bool Settings::DeleteSection(std::u16string_view section) {
    if (sections_.erase(std::u16string(section)) == 0) return false;
    return Save();
}

std::vector<std::u16string> Settings::Sections() const {
    std::vector<std::u16string> out;
    for (const auto& [name, section] : sections_)
        if (!section.empty()) out.push_back(name);
    return out;
}

} // namespace platform

namespace {

// The system opens no longer path: an entry beyond it is no file the list could open, and
// would fill the menu with its name.
constexpr std::size_t kLongestPath = 4096;

// The one name of a file, whatever path led to it: absolute, without "." and "..", through
// its links. A path that cannot be made absolute stays as it is.
std::u16string CanonicalPath(std::u16string_view path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(base::toUtf8(path)), error);
    if (error) return std::u16string(path);
    // The weak form accepts a path whose last parts do not exist, so a file deleted since still
    // gets its name. If links cannot be resolved, "." and ".." are removed from the text alone.
    const fs::path canonical = fs::weakly_canonical(absolute, error);
    return base::fromUtf8((error ? absolute.lexically_normal() : canonical).string());
}

} // namespace

// A negative size becomes 0, which keeps the list empty and makes the later casts to an unsigned
// size valid.
CRecentFileList::CRecentFileList(int startId, std::u16string section, std::u16string entryFormat,
                                 int size)
    : startId_(startId), section_(std::move(section)), entryFormat_(std::move(entryFormat)),
      size_(std::max(0, size)) {}

// A file is listed once, by its canonical path, however it was named when opened (relative on
// the command line, absolute from the Open dialog).
void CRecentFileList::Add(std::u16string_view path) {
    if (path.empty() || size_ == 0) return;
    const std::u16string file = CanonicalPath(path);
    // Taking out the old entry first makes a reopened file move to the front: A, B, C with C added
    // becomes C, A, B.
    std::erase(files_, file);
    files_.insert(files_.begin(), file);
    if (GetCount() > size_) files_.resize(static_cast<std::size_t>(size_));
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < GetCount()) files_.erase(files_.begin() + index);
}

void CRecentFileList::ReadList(const platform::Settings& settings) {
    files_.clear();
    for (int i = 0; i < size_; ++i) {
        auto v = settings.GetString(section_, base::format(entryFormat_, i + 1));
        // Skipped entries leave no gap: if "File2" is empty, "File3" becomes the second file.
        if (!v || v->empty() || v->size() > kLongestPath) continue;
        const std::u16string file = CanonicalPath(*v);
        if (std::find(files_.begin(), files_.end(), file) == files_.end()) files_.push_back(file);
    }
}

bool CRecentFileList::WriteList(platform::Settings& settings) const {
    bool ok = true;
    for (int i = 0; i < size_; ++i) {
        std::u16string entry = base::format(entryFormat_, i + 1);
        // The write stands before "&& ok" so that one failure does not keep the remaining entries
        // from being written. Entries past the count are deleted, or files dropped from the list
        // would come back with ReadList; that result is ignored because a missing entry also gives
        // false.
        if (i < GetCount())
            ok = settings.WriteString(section_, entry, files_[static_cast<std::size_t>(i)]) && ok;
        else
            settings.DeleteEntry(section_, entry);
    }
    return ok;
}

std::u16string CRecentFileList::GetDisplayName(int index, int maxLength) const {
    if (index < 0 || index >= GetCount()) return {};
    std::u16string path = files_[static_cast<std::size_t>(index)];
    if (maxLength > 3 && static_cast<int>(path.size()) > maxLength) {
        std::size_t slash = path.find_last_of(u'/');
        std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
        // The 4 is the length of ".../". With maxLength 40 and a name of 10 characters, 26 are
        // kept from the front: 26 + 4 + 10 = 40. When nothing would be left of the front, the name
        // stands alone, even if it is longer than maxLength.
        int keep = maxLength - static_cast<int>(name.size()) - 4;
        path = keep > 0 ? path.substr(0, static_cast<std::size_t>(keep)) + u".../" + name : name;
    }
    // In menu texts '&' marks the access key, so one in a path is doubled to show as itself. This
    // comes after the shortening so that maxLength counts the characters the user sees.
    std::u16string escaped;
    for (char16_t c : path) {
        if (c == u'&') escaped += u'&';
        escaped += c;
    }
    return base::format(u"&%d %s", index + 1, escaped);
}
