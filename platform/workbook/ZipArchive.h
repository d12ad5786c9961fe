// Zip archives in memory over libzip: the container of an .xlsx workbook's parts.
#pragma once

#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/Status.h"

namespace workbook {

// Where an archive's bytes go: appended at the end, and a few bytes already written
// rewritten in place (a part's sizes and checksum, known only once its data is written).
class ZipSink {
public:
    virtual ~ZipSink() = default;
    virtual Status Append(const void* data, std::size_t size) = 0;
    virtual Status Rewrite(std::uint64_t offset, const void* data, std::size_t size) = 0;
};

// An archive made in memory.
class ZipMemorySink : public ZipSink {
public:
    explicit ZipMemorySink(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    Status Append(const void* data, std::size_t size) override;
    Status Rewrite(std::uint64_t offset, const void* data, std::size_t size) override;

private:
    std::vector<std::uint8_t>& bytes_;
};

// An archive written into an open file, the file named in messages.
class ZipFileSink : public ZipSink {
public:
    ZipFileSink(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
    Status Append(const void* data, std::size_t size) override;
    Status Rewrite(std::uint64_t offset, const void* data, std::size_t size) override;

private:
    Status Failed() const;
    std::FILE* file_;
    std::string name_;
};

// Writes an archive part by part as its data comes, deflating on the way, so a large part
// never has to be held whole in memory. Parts and the archive stay below 4 GB, the most an
// archive without the large-size extension holds; anything larger is refused.
class ZipStreamWriter {
public:
    explicit ZipStreamWriter(ZipSink& sink);
    ~ZipStreamWriter();
    ZipStreamWriter(const ZipStreamWriter&) = delete;
    ZipStreamWriter& operator=(const ZipStreamWriter&) = delete;

    // A part under its name inside the archive ("xl/workbook.xml"); its data follows through
    // Write, in pieces of any size, until End.
    Status Begin(std::string name);
    Status Write(std::string_view data);
    Status End();
    // The archive's directory, after the last part.
    Status Finish();

private:
    struct Deflater;
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint64_t packed = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;
    };
    Status Emit(const void* data, std::size_t size);
    Status Pump(int flush);

    ZipSink& sink_;
    std::unique_ptr<Deflater> deflater_;
    std::vector<Entry> entries_;
    std::uint64_t written_ = 0;
    bool open_ = false;
};

// A whole archive made in memory from whole parts.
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
    // The whole part. Fails when it is missing, damaged, or larger than limit (or most) bytes
    // (as the archive says or as it inflates), or when all parts read so far exceed
    // totalLimit. The room for the part grows as its bytes come, whatever size it claims.
    Status Read(const std::string& name, std::string& data, std::size_t most = SIZE_MAX);
    // The size the archive claims for a part (0 when it has no such part).
    std::uint64_t ClaimedSize(const std::string& name) const;

    std::size_t limit = std::size_t{256} << 20;
    std::size_t totalLimit = std::size_t{512} << 20;

private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
    std::size_t total_ = 0;
};

} // namespace workbook
