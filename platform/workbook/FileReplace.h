// Saving that never destroys the previous file: the new contents go to a file beside the
// target, are flushed to the disk, and only then renamed over the target.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>

#include "platform/workbook/Status.h"

namespace workbook {

// Replaces the file at target (made when missing; a symbolic link's file is replaced, not the
// link) with bytes. The replacement keeps the old file's permissions. On any failure the old
// file is untouched, the partial new one removed, and the message names the file and the cause.
Status ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
// The same with the contents written into the new file by write, as they are made; a failure
// write reports keeps the old file as well.
Status ReplaceFileWith(const std::filesystem::path& target,
                       const std::function<Status(std::FILE*)>& write);

} // namespace workbook
