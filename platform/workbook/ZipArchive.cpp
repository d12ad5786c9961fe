#include "platform/workbook/ZipArchive.h"

#include <zip.h>

#include <memory>

#include "base/text.h"

namespace workbook {

namespace {

// Every part carries the same time (the start of 1980, the earliest a zip entry knows), so the
// same workbook always gives the same bytes.
constexpr time_t kPartTime = 315532800;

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
    if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 6) != 0 ||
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

} // namespace workbook
