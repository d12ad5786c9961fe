/*
 * Writes zip archives with zlib and reads them with libzip. ZipStreamWriter sends each part
 * through one deflate stream to a ZipSink: Begin writes a header with zero sizes, Write
 * compresses, End goes back to fill the sizes in, and Finish appends the directory built from
 * entries_. Those calls must come in that order, one part at a time. ZipWriter runs the same path
 * over parts collected in memory. ZipReader is separate: Open attaches to the caller's bytes, and
 * Read inflates one named part within the size limits, adding it to a total that lasts until the
 * next Open.
 */
#include "platform/workbook/ZipArchive.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <memory>

#include "base/text.h"

namespace workbook {

namespace {

// Every part carries the same time (the start of 1980, the earliest a zip entry knows), so the
// same workbook always gives the same bytes: time 0, date 1980-01-01 in the archive's form.
constexpr std::uint16_t kPartTime = 0;
// The year counted from 1980 sits above bit 9, the month above bit 5 and the day in the low five
// bits: 0 + 32 + 1 = 33.
constexpr std::uint16_t kPartDate = (0 << 9) | (1 << 5) | 1;

// The fastest deflate: a sheet's XML is repetitive enough that it shrinks almost as well as at
// the default level, in a fraction of the time.
constexpr int kDeflateLevel = 1;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kVersion = 20;
// The greatest value the archive's 32-bit size and offset fields can hold.
constexpr std::uint64_t kLargest = 0xFFFFFFFFu;
constexpr std::size_t kPackedChunk = std::size_t{256} << 10;

// The message is copied before zip_error_fini, which may free the text that zip_error_strerror
// returns.
Status ZipFailure(zip_error_t* error) {
    std::u16string message =
        u"Could not build the workbook: " + base::fromUtf8(zip_error_strerror(error));
    zip_error_fini(error);
    return Status::Failure(message);
}

Status TooLarge() {
    return Status::Failure(u"Could not build the workbook: it would be larger than 4 GB");
}

// Little-endian fields of the archive's headers.
class Fields {
public:
    Fields& U16(std::uint64_t v) { return Bytes(v, 2); }
    Fields& U32(std::uint64_t v) { return Bytes(v, 4); }
    Fields& Text(const std::string& s) {
        out_ += s;
        return *this;
    }
    const std::string& Out() const { return out_; }

private:
    // Lowest byte first: U16(20) appends 14 00 in hexadecimal. Higher bits are dropped silently,
    // so Write, Emit and Finish hold sizes and offsets to kLargest.
    Fields& Bytes(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    std::string out_;
};

// Checksum and sizes, the same in a part's local header and its directory entry.
Fields& Sizes(Fields& f, std::uint32_t crc, std::uint64_t packed, std::uint64_t size) {
    return f.U32(crc).U32(packed).U32(size);
}

// The zero after the version is the flags field. It announces no sizes after the data, so the
// local header itself must get them, which is why End rewrites it.
Fields& Common(Fields& f) {
    return f.U16(kVersion).U16(0).U16(kDeflated).U16(kPartTime).U16(kPartDate);
}

} // namespace

Status ZipMemorySink::Append(const void* data, std::size_t size) {
    auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    return Status::Success();
}

// offset counts from the start of the vector, so the archive must begin at its first byte. An
// offset stays valid when Append makes the vector move; a pointer would not.
Status ZipMemorySink::Rewrite(std::uint64_t offset, const void* data, std::size_t size) {
    if (offset + size > bytes_.size())
        return Status::Failure(u"Could not build the workbook: a header lies past the end");
    std::memcpy(bytes_.data() + offset, data, size);
    return Status::Success();
}

// Reads errno, so it must be called straight after the failing call. The callers set errno to 0
// first; if the library then leaves it at 0, the message falls back to EIO instead of reporting
// success.
Status ZipFileSink::Failed() const {
    return Status::Failure(u"Could not write " + base::fromUtf8(name_) + u": " +
                           base::fromUtf8(std::strerror(errno != 0 ? errno : EIO)));
}

Status ZipFileSink::Append(const void* data, std::size_t size) {
    errno = 0;
    if (size != 0 && std::fwrite(data, 1, size, file_) != size) return Failed();
    return Status::Success();
}

// offset counts from the start of the file, so the file must be seekable and the archive must
// begin at its first byte. The last seek returns to the end; without it the next Append would
// overwrite parts already written.
Status ZipFileSink::Rewrite(std::uint64_t offset, const void* data, std::size_t size) {
    errno = 0;
    if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0 ||
        std::fwrite(data, 1, size, file_) != size || fseeko(file_, 0, SEEK_END) != 0)
        return Failed();
    return Status::Success();
}

// One stream and one output buffer serve every part of an archive. ready records that deflateInit2
// succeeded, and deflateEnd may run only then.
struct ZipStreamWriter::Deflater {
    z_stream z{};
    bool ready = false;
    std::vector<unsigned char> out = std::vector<unsigned char>(kPackedChunk);
    ~Deflater() {
        if (ready) deflateEnd(&z);
    }
};

ZipStreamWriter::ZipStreamWriter(ZipSink& sink) : sink_(sink), deflater_(new Deflater) {}
// Defined here because destroying the unique_ptr needs the complete Deflater.
ZipStreamWriter::~ZipStreamWriter() = default;

// The writer's output goes through here, apart from End's rewrite, so written_ is also the offset
// at which the next byte will land. Begin and Finish take their offsets from it.
Status ZipStreamWriter::Emit(const void* data, std::size_t size) {
    if (written_ + size > kLargest) return TooLarge();
    written_ += size;
    return sink_.Append(data, size);
}

Status ZipStreamWriter::Begin(std::string name) {
    if (open_) return Status::Failure(u"Could not build the workbook: a part was left open");
    Deflater& d = *deflater_;
    // Raw deflate: the archive's own headers carry the checksum.
    int made = d.ready ? deflateReset(&d.z)
                       : deflateInit2(&d.z, kDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    if (made != Z_OK) return Status::Failure(u"Could not build the workbook: no memory to compress");
    d.ready = true;
    // The offset is taken before the header is emitted, so it points at the header itself, as the
    // directory and End's rewrite need.
    entries_.push_back({std::move(name), 0, 0, 0, written_});
    const Entry& e = entries_.back();
    Fields f;
    f.U32(0x04034b50);
    // The zeros hold the place of checksum and sizes. They follow 4 bytes of signature and five
    // 2-byte fields from Common, 14 bytes in all, the distance End adds to the offset.
    Sizes(Common(f), 0, 0, 0).U16(e.name.size()).U16(0).Text(e.name);
    // Set before Emit: if the header cannot be written, the part counts as open and Finish refuses
    // to complete the archive.
    open_ = true;
    return Emit(f.Out().data(), f.Out().size());
}

// Runs deflate until it has nothing more to give for this flush mode. With 600 KB of output ready,
// the rounds emit 256, 256 and 88 KB; room left in the last buffer shows that the input is used
// up. For Z_FINISH only Z_STREAM_END counts, since the stream's closing bytes may need another
// round.
Status ZipStreamWriter::Pump(int flush) {
    Deflater& d = *deflater_;
    Entry& e = entries_.back();
    for (;;) {
        d.z.next_out = d.out.data();
        d.z.avail_out = static_cast<uInt>(d.out.size());
        int r = deflate(&d.z, flush);
        // Z_BUF_ERROR is let through on purpose: when the output exactly filled the last buffer,
        // the extra round has nothing to do, returns it with n = 0 and ends the loop.
        if (r == Z_STREAM_ERROR) return Status::Failure(u"Could not build the workbook: compression failed");
        std::size_t n = d.out.size() - d.z.avail_out;
        e.packed += n;
        if (Status s = Emit(d.out.data(), n); !s) return s;
        if (flush == Z_FINISH ? r == Z_STREAM_END : d.z.avail_out != 0) return Status::Success();
    }
}

Status ZipStreamWriter::Write(std::string_view data) {
    if (!open_) return Status::Failure(u"Could not build the workbook: no part is open");
    Entry& e = entries_.back();
    e.size += data.size();
    if (e.size > kLargest) return TooLarge();
    Deflater& d = *deflater_;
    while (!data.empty()) {
        // zlib takes at most 4 GB at once.
        std::size_t piece = std::min<std::size_t>(data.size(), std::size_t{1} << 30);
        // The checksum covers the data before compression and carries on from the earlier pieces,
        // so it does not depend on how the caller splits the data.
        e.crc = static_cast<std::uint32_t>(
            crc32_z(e.crc, reinterpret_cast<const Bytef*>(data.data()), piece));
        // The cast is there for zlib's non-const field; deflate only reads its input. Pump returns
        // success once the piece is consumed, so the caller may release data after Write.
        d.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        d.z.avail_in = static_cast<uInt>(piece);
        if (Status s = Pump(Z_NO_FLUSH); !s) return s;
        data.remove_prefix(piece);
    }
    return Status::Success();
}

Status ZipStreamWriter::End() {
    if (!open_) return Status::Failure(u"Could not build the workbook: no part is open");
    // No new input, only what zlib still holds back. If Pump fails, open_ stays true and Finish
    // will refuse.
    deflater_->z.avail_in = 0;
    if (Status s = Pump(Z_FINISH); !s) return s;
    open_ = false;
    const Entry& e = entries_.back();
    Fields f;
    Sizes(f, e.crc, e.packed, e.size);
    // The checksum and sizes sit 14 bytes into the local header.
    return sink_.Rewrite(e.offset + 14, f.Out().data(), f.Out().size());
}

// Collects the whole directory in memory and emits it in one go, followed by the end record that
// tells readers where the directory starts and how long it is.
Status ZipStreamWriter::Finish() {
    if (open_) return Status::Failure(u"Could not build the workbook: a part was left open");
    const std::uint64_t start = written_;
    Fields f;
    for (const Entry& e : entries_) {
        f.U32(0x02014b50).U16(kVersion);
        Sizes(Common(f), e.crc, e.packed, e.size);
        // After the name's length come empty lengths for extra field and comment, the disk number
        // and the attributes, all zero, then the offset of the local header.
        f.U16(e.name.size()).U16(0).U16(0).U16(0).U16(0).U32(0).U32(e.offset).Text(e.name);
    }
    // Taken before the end record is added to the same buffer, since the record states the
    // directory's size without itself.
    const std::uint64_t size = f.Out().size();
    // The end record counts entries in 16 bits, hence 0xFFFF. Emit checks the size again with the
    // record's own 22 bytes included.
    if (entries_.size() > 0xFFFF || start + size > kLargest) return TooLarge();
    f.U32(0x06054b50).U16(0).U16(0).U16(entries_.size()).U16(entries_.size());
    f.U32(size).U32(start).U16(0);
    return Emit(f.Out().data(), f.Out().size());
}

void ZipWriter::Add(std::string name, std::string data) {
    parts_.push_back({std::move(name), std::move(data)});
}

// Parts are written in the order they were added. The parts are kept, so a second call gives the
// same bytes. On failure bytes may hold the beginning of an archive and must not be used.
Status ZipWriter::Finish(std::vector<std::uint8_t>& bytes) const {
    bytes.clear();
    ZipMemorySink sink(bytes);
    ZipStreamWriter zip(sink);
    for (const Part& p : parts_) {
        Status s = zip.Begin(p.name);
        if (s) s = zip.Write(p.data);
        if (s) s = zip.End();
        if (!s) return s;
    }
    return zip.Finish();
}

namespace {

// why completes the sentence begun here, so it starts with a verb: "is missing".
Status Damaged(const std::string& name, const char* why) {
    return Status::Failure(u"The workbook's part " + base::fromUtf8(name) + u" " +
                           base::fromUtf8(why));
}

struct FileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

} // namespace

// zip_discard closes the archive without writing changes, and releases the source that the archive
// took over.
struct ZipReader::Archive {
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip) zip_discard(zip);
    }
};

ZipReader::ZipReader() = default;
ZipReader::~ZipReader() = default;

Status ZipReader::Open(std::span<const std::uint8_t> bytes) {
    // Dropping the old archive first means that a failed Open leaves the reader with none, and the
    // total starts again for the new one.
    archive_.reset();
    total_ = 0;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads from the caller's memory, so the bytes
    // must outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) return ZipFailure(&error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        // libzip takes over the source only when opening succeeds; after a failure it is still
        // ours to free.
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

// Names are compared as raw bytes, without character set conversion, and case matters.
bool ZipReader::Has(const std::string& name) const {
    return archive_ && zip_name_locate(archive_->zip, name.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

// 0 also stands for no open archive or an entry without a stated size, so it does not prove that a
// part is empty.
std::uint64_t ZipReader::ClaimedSize(const std::string& name) const {
    if (!archive_) return 0;
    zip_int64_t index = zip_name_locate(archive_->zip, name.c_str(), ZIP_FL_ENC_RAW);
    zip_stat_t st;
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(archive_->zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
        return 0;
    return st.size;
}

Status ZipReader::Read(const std::string& name, std::string& data, std::size_t most) {
    data.clear();
    if (!archive_) return Damaged(name, "cannot be read: no archive is open");
    zip_int64_t index = zip_name_locate(archive_->zip, name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) return Damaged(name, "is missing");
    auto i = static_cast<zip_uint64_t>(index);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_->zip, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return Damaged(name, "cannot be read");
    // The smallest of the three limits applies: with 400 MB read of a total of 512, 112 MB remain
    // even if limit is 256. The inner min keeps the subtraction from wrapping when totalLimit was
    // lowered below what has been read.
    const std::size_t room =
        std::min({limit, most, totalLimit - std::min(totalLimit, total_)});
    if (st.size > room) return Damaged(name, "is larger than a workbook part may be");
    std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(archive_->zip, i, 0));
    if (!file) return Damaged(name, "cannot be opened");
    // The room grows with the bytes that come: a small archive claiming a large part gets no
    // large block before its data shows what it is; once 16 MB have come, the claim is taken
    // (doubling on would copy a large part once more). One byte more than the archive claims
    // shows a part that inflates beyond its size.
    const std::size_t wanted = static_cast<std::size_t>(st.size) + 1;
    constexpr std::size_t kFirstRoom = std::size_t{64} << 10;
    constexpr std::size_t kTrusted = std::size_t{16} << 20;
    data.resize(std::min(wanted, kFirstRoom));
    std::size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            if (data.size() >= wanted) break;
            // For a claimed size of 200000 the buffer grows from 65536 to 131072 and then to
            // 200001.
            data.resize(data.size() >= kTrusted ? wanted : std::min(wanted, data.size() * 2));
        }
        zip_int64_t n = zip_fread(file.get(), data.data() + got, data.size() - got);
        if (n < 0) return Damaged(name, "is damaged");
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Catches both directions: data that ends early leaves got below the claim, and data that runs
    // on fills the extra byte.
    if (got != st.size) return Damaged(name, "is damaged: its size is not the one stored");
    data.resize(got);
    // Only successful reads count, and a part read twice counts twice.
    total_ += got;
    return Status::Success();
}

} // namespace workbook
