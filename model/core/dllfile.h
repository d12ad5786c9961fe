// Files opened and closed on the model library's side (the shared-folder station files are
// opened through these and read with the library's stream).
#pragma once

#include <cstdio>

// Sharing flags of the shared open.
constexpr int SH_DENYRW = 0x10; // no other reader or writer
constexpr int SH_DENYWR = 0x20; // no other writer
constexpr int SH_DENYRD = 0x30; // no other reader
constexpr int SH_DENYNO = 0x40; // anyone may read and write

// Opens the file with a C mode text ("rb", "wb", "w+b", "a", ...) and a sharing flag; null
// when it cannot be opened. Sharing is kept among the program's own instances with advisory
// locks: a deny flag takes the file exclusively and fails while anyone else has it open
// through this function; SH_DENYNO waits up to a second for an exclusive holder and fails only
// when it still holds the file then. A file is never truncated before its lock is held. Only a
// regular file is opened: a folder fails with EISDIR, a named pipe, device or socket with
// ENODEV, and neither waits.
std::FILE* _dllfsopen(const char16_t* name, const char16_t* mode, int shflag);
// Closes a file opened through the library.
void dllfclose(std::FILE* f);
// Reads one byte: at the end of the file closes it and returns true (the caller must not
// close it again); otherwise puts the byte back and returns false.
bool isempty(std::FILE* f);
