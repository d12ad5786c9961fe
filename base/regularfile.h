// regularfile: opening and reading what must be a plain file, without waiting on a named pipe
// and without reading a device, a folder or an endless file for ever.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace base {

// Opens the path (links followed) with open(2)'s flags only when it names a regular file. A
// named pipe opens without waiting for its other end and is then refused like a device or a
// socket (ENODEV); a folder is refused with EISDIR. The descriptor blocks as usual unless
// nonblocking is asked for. -1 with errno set when the path is refused or cannot be opened.
int openregular(const std::string& path, int flags, mode_t mode = 0666, bool nonblocking = false);

enum class readoutcome {
    read,      // bytes holds the whole file
    missing,   // nothing by that name (or a folder on the way is missing)
    notafile,  // a folder, a named pipe, a device or a socket: kind says which
    toolarge,  // more than the limit
    unreadable // it exists but could not be opened or read: error says why
};

struct filecontents {
    readoutcome outcome = readoutcome::missing;
    std::string bytes;
    int error = 0;   // the system's error number of a failure
    mode_t kind = 0; // the S_IFMT bits of what the path names, when it could be looked at
};

// The whole of a regular file of at most limit bytes. Nothing is waited for: a named pipe is
// refused at once, and a file that is no file at all (a device, a folder) is never read from.
// A file that grows past the limit while it is read is refused too.
filecontents readregular(const std::string& path, std::uintmax_t limit);

// What a file kind is in words, for a message: "a named pipe", "a device", "a socket",
// "a folder"; empty for a regular file and anything else.
std::u16string kindname(mode_t kind);
// The same for what the path names (links followed), looked up without opening anything.
std::u16string kindof(const std::string& path);

} // namespace base
