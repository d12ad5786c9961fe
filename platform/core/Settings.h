// The settings store that stands in for the registry: sections of named values in an INI file
// under the user's configuration folder, and the recent-file list kept in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Values are texts; integers are stored as decimal texts. Every write goes to disk at once,
// through a new file renamed over the old one, so a crash never leaves half a file. Names
// compare without regard to ASCII case, as registry names do. A missing file is an empty
// store. A file that is there but cannot be read (no file at all, such as a named pipe or a
// device; larger than kLargestFile; not readable) is never waited on or read without end: the
// store starts empty, Unread says why, and the file is left as it is: writes then change the
// store only and report that nothing was written. One that cannot be written is reported by
// the write's result.
class Settings {
public:
    // Settings take a few kilobytes; a file far larger is no settings file.
    static constexpr std::uintmax_t kLargestFile = 1024 * 1024;

    Settings() = default;
    explicit Settings(std::filesystem::path file);

    // <configuration folder>/<key>/<profile>.ini, where the configuration folder is
    // $XDG_CONFIG_HOME, else ~/.config.
    static std::filesystem::path DefaultPath(std::u16string_view key, std::u16string_view profile);

    const std::filesystem::path& File() const { return file_; }
    // Why the file was there and could not be read ("it is a named pipe, not a file"); empty
    // when it was read or was missing.
    const std::u16string& Unread() const { return unread_; }
    std::optional<std::u16string> GetString(std::u16string_view section,
                                            std::u16string_view entry) const;
    std::u16string GetString(std::u16string_view section, std::u16string_view entry,
                             std::u16string_view fallback) const;
    int GetInt(std::u16string_view section, std::u16string_view entry, int fallback) const;
    bool WriteString(std::u16string_view section, std::u16string_view entry,
                     std::u16string_view value);
    bool WriteInt(std::u16string_view section, std::u16string_view entry, int value);
    bool DeleteEntry(std::u16string_view section, std::u16string_view entry);
    bool DeleteSection(std::u16string_view section);
    std::vector<std::u16string> Sections() const;

    // The file's text and its parsing, exposed for tests of the format.
    std::string Serialize() const;
    void Parse(std::string_view text);

private:
    struct NoCase {
        bool operator()(const std::u16string& a, const std::u16string& b) const;
    };
    using Section = std::map<std::u16string, std::u16string, NoCase>;
    bool Save() const;
    void Load();

    std::filesystem::path file_;
    std::u16string unread_;
    std::map<std::u16string, Section, NoCase> sections_;
};

} // namespace platform

// The most recently used files, newest first, kept in a settings section as "File1" ...
class CRecentFileList {
public:
    CRecentFileList(int startId, std::u16string section, std::u16string entryFormat, int size);

    int GetSize() const { return size_; }
    int GetCount() const { return static_cast<int>(files_.size()); }
    const std::u16string& operator[](int index) const {
        return files_.at(static_cast<std::size_t>(index));
    }
    int GetStartId() const { return startId_; }
    // Puts path first; an entry for the same path moves up instead of appearing twice.
    void Add(std::u16string_view path);
    void Remove(int index);
    void ReadList(const platform::Settings& settings);
    bool WriteList(platform::Settings& settings) const;
    // The menu text of an entry: "&1 name", with the path cut in the middle when longer than
    // maxLength characters.
    std::u16string GetDisplayName(int index, int maxLength = 40) const;

private:
    int startId_;
    std::u16string section_;
    std::u16string entryFormat_;
    int size_;
    std::vector<std::u16string> files_;
};
