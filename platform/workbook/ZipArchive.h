// Zip archives in memory over libzip: the container of an .xlsx workbook's parts. Built for
// writing now; opening one to read its parts belongs here as well.
#pragma once

#include <cstdint>
#include <deque>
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

} // namespace workbook
