// replacefile: a file written beside its target and renamed over it only once it is complete,
// so that a failed save never leaves a damaged or half-written file behind.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class replacefile {
public:
    // Makes a new, empty temporary file in the target's folder (a symbolic link is followed,
    // so the file it points to is the one replaced). file() is null when that fails.
    explicit replacefile(std::u16string_view target);
    // Removes the temporary file unless it was committed.
    ~replacefile();
    replacefile(const replacefile&) = delete;
    replacefile& operator=(const replacefile&) = delete;

    // The temporary file, open for binary writing.
    std::FILE* file() const { return f; }
    // Flushes the file, writes it to the disk, closes it and renames it over the target, which
    // gets the target's permissions (or the default ones for a new file). False when any step
    // fails; the target is then unchanged and the temporary file removed.
    bool commit();

private:
    std::string target;
    std::string temp;
    std::FILE* f = nullptr;
    bool committed = false;
};
