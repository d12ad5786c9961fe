// Fuzz target of the keypad receiver's frame reader and reply parser: any bytes on the line
// give frames within the protocol's bounds, records within their payload, and never a read
// past what came.
#include <cstdint>
#include <span>

#include "app/group/ReplyFrames.h"

namespace {

namespace rf = replyframes;

void require(bool ok) {
    if (!ok) __builtin_trap();
}

void checkRecords(std::span<const std::uint8_t> payload) {
    std::size_t covered = 0;
    for (const rf::Record& r : rf::ParseReply(payload)) {
        require(r.keypad >= 0 && r.keypad <= 255);
        require(r.text.find(static_cast<char>(rf::kRecordStart)) == std::string::npos);
        covered += 2 + r.text.size();
    }
    require(covered <= payload.size());
}

} // namespace

// The first byte chooses whether the line fails or falls silent after the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::span<const std::uint8_t> line(data + 1, size - 1);
    rf::MemorySource source(line, (data[0] & 1) != 0);
    for (int n = 0; n < 64; ++n) {
        std::size_t before = source.Position();
        rf::FrameResult r = rf::ReadReply(source);
        require(source.Position() <= line.size());
        if (r.status != rf::FrameStatus::Frame) {
            require(r.frame.empty());
            break;
        }
        require(r.Command() == rf::kCommandReply);
        require(r.frame.size() >= 3 && r.frame.size() <= rf::kMaxFrameLength);
        require(source.Position() > before);
        checkRecords(r.Payload());
    }
    checkRecords(line);
    return 0;
}
