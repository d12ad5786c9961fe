// Zip archives in memory over libzip: the container of an .xlsx workbook's parts.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/workbook/Status.h"

namespace workbook {

class ZipWriter {
public:
    // A part, deflated, under its name inside the archive ("xl/workbook.xml").
    void Add(std::string name, std::string data);
    // The whole archive.
    Status Finish(std::vector<std::uint8_t>& bytes) const;

private:
    struct Part {
        std::string name;
        std::string data;
    };
    std::deque<Part> parts_;
};

// Reads the parts of an archive held in memory. Nothing is written anywhere: parts are looked
// up by their exact names and inflated into memory, each only up to a limit, so an archive
// that claims or inflates to more than that is refused before it can fill the memory.
class ZipReader {
public:
    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // The bytes must stay alive while the reader is used.
    Status Open(std::span<const std::uint8_t> bytes);
    bool Has(const std::string& name) const;
    // The whole part. Fails when it is missing, damaged, or larger than limit bytes (as the
    // archive says or as it inflates), or when all parts read so far exceed totalLimit.
    Status Read(const std::string& name, std::string& data);

    std::size_t limit = std::size_t{256} << 20;
    std::size_t totalLimit = std::size_t{512} << 20;

private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
    std::size_t total_ = 0;
};

} // namespace workbook
