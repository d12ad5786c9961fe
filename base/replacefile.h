// replacefile: a file written beside its target and renamed over it only once it is complete,
// so that a failed save never leaves a damaged or half-written file behind.
#pragma once

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace base {

// The new file is named ".NAME.XXXXXX" in the target's folder and stays locked while it is
// written. A save that crashed leaves such a file behind with nobody holding it: every
// successful commit removes those of its own target, and leaves alone the ones another save
// is still writing.
class replacefile {
public:
    // Makes a new, empty temporary file in the target's folder (a symbolic link is followed,
    // so the file it points to is the one replaced). file() is null when that fails, and also
    // when the target exists and this process may not write it: a file the user protected is
    // not replaced behind his back. errno then says why.
    explicit replacefile(std::u16string_view target);
    // The same for a path in the system's own encoding (a std::filesystem::path converts).
    explicit replacefile(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~replacefile();
    replacefile(const replacefile&) = delete;
    replacefile& operator=(const replacefile&) = delete;

    // The temporary file, open for binary writing.
    std::FILE* file() const { return f; }
    // Flushes the file, writes it to the disk and renames it over the target, which gets the
    // target's permissions (or the default ones for a new file); then removes the stale
    // temporary files of earlier saves. False when any step before the rename fails; the
    // target is then unchanged and the temporary file removed.
    bool commit();

private:
    void open();

    std::string target;
    std::string temp;
    std::FILE* f = nullptr;
    bool committed = false;
};

// Why a file could not be made or written, from the system's error number, in the program's
// own words ("the disk is full", "permission was denied", "the disk is read-only"); empty for
// an error it has no words for.
std::u16string failurereason(int error);
// The text followed by ": " and the reason, or the text alone when there is none.
std::u16string withreason(std::u16string text, int error);
// Why a file could not be opened to be read: as failurereason, where a name that leads
// nowhere is a file that does not exist and a lock held elsewhere another program's use.
std::u16string readfailurereason(int error);
// The text followed by ": " and that reason, or the text alone when there is none.
std::u16string withreadreason(std::u16string text, int error);

// Replaces the file's contents with the bytes through a replacefile. False when anything
// failed; the old file is then as it was.
bool replacecontents(const std::filesystem::path& file, std::span<const unsigned char> bytes);

} // namespace base
