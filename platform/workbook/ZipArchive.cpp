#include "platform/workbook/ZipArchive.h"

#include <zip.h>

#include <memory>

#include "base/text.h"

namespace workbook {

namespace {

// Every part carries the same time (the start of 1980, the earliest a zip entry knows), so the
// same workbook always gives the same bytes.
constexpr time_t kPartTime = 315532800;

// The fastest deflate: a sheet's XML is repetitive enough that it shrinks almost as well as at
// the default level, in a fraction of the time.
constexpr zip_uint32_t kDeflateLevel = 1;

Status ZipFailure(zip_error_t* error) {
    std::u16string message =
        u"Could not build the workbook: " + base::fromUtf8(zip_error_strerror(error));
    zip_error_fini(error);
    return Status::Failure(message);
}

Status ZipFailure(zip_t* archive) {
    return Status::Failure(u"Could not build the workbook: " +
                           base::fromUtf8(zip_strerror(archive)));
}

struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

Status AddPart(zip_t* archive, const std::string& name, const std::string& data) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (!source) return ZipFailure(archive);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return ZipFailure(archive);
    }
    auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
        zip_file_set_mtime(archive, i, kPartTime, 0) != 0)
        return ZipFailure(archive);
    return Status::Success();
}

Status ReadAll(zip_source_t* source, std::vector<std::uint8_t>& bytes) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(source, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        zip_source_open(source) != 0)
        return ZipFailure(zip_source_error(source));
    bytes.resize(st.size);
    zip_int64_t n = zip_source_read(source, bytes.data(), st.size);
    zip_source_close(source);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size)
        return ZipFailure(zip_source_error(source));
    return Status::Success();
}

} // namespace

void ZipWriter::Add(std::string name, std::string data) {
    parts_.push_back({std::move(name), std::move(data)});
}

Status ZipWriter::Finish(std::vector<std::uint8_t>& bytes) const {
    zip_error_t error;
    zip_error_init(&error);
    SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) return ZipFailure(&error);
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!archive) return ZipFailure(&error);
    // The archive takes the buffer; keep it past zip_close to read the result.
    zip_source_keep(buffer.get());
    for (const Part& p : parts_) {
        Status added = AddPart(archive, p.name, p.data);
        if (!added) {
            zip_discard(archive);
            return added;
        }
    }
    if (zip_close(archive) != 0) {
        Status failed = ZipFailure(archive);
        zip_discard(archive);
        return failed;
    }
    return ReadAll(buffer.get(), bytes);
}

namespace {

Status Damaged(const std::string& name, const char* why) {
    return Status::Failure(u"The workbook's part " + base::fromUtf8(name) + u" " +
                           base::fromUtf8(why));
}

struct FileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

} // namespace

struct ZipReader::Archive {
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip) zip_discard(zip);
    }
};

ZipReader::ZipReader() = default;
ZipReader::~ZipReader() = default;

Status ZipReader::Open(std::span<const std::uint8_t> bytes) {
    archive_.reset();
    total_ = 0;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) return ZipFailure(&error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        zip_source_free(source);
        std::u16string message =
            u"The file is not a workbook (" + base::fromUtf8(zip_error_strerror(&error)) + u")";
        zip_error_fini(&error);
        return Status::Failure(message);
    }
    archive_ = std::make_unique<Archive>();
    archive_->zip = zip;
    return Status::Success();
}

bool ZipReader::Has(const std::string& name) const {
    return archive_ && zip_name_locate(archive_->zip, name.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

Status ZipReader::Read(const std::string& name, std::string& data) {
    data.clear();
    if (!archive_) return Damaged(name, "cannot be read: no archive is open");
    zip_int64_t index = zip_name_locate(archive_->zip, name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) return Damaged(name, "is missing");
    auto i = static_cast<zip_uint64_t>(index);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_->zip, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return Damaged(name, "cannot be read");
    const std::size_t room = std::min(limit, totalLimit - std::min(totalLimit, total_));
    if (st.size > room) return Damaged(name, "is larger than a workbook part may be");
    std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(archive_->zip, i, 0));
    if (!file) return Damaged(name, "cannot be opened");
    data.resize(static_cast<std::size_t>(st.size) + 1);
    std::size_t got = 0;
    // One byte more than the archive claims shows a part that inflates beyond its size.
    while (got < data.size()) {
        zip_int64_t n = zip_fread(file.get(), data.data() + got, data.size() - got);
        if (n < 0) return Damaged(name, "is damaged");
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got != st.size) return Damaged(name, "is damaged: its size is not the one stored");
    data.resize(got);
    total_ += got;
    return Status::Success();
}

} // namespace workbook
