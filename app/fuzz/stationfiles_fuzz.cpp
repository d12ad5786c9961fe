// Fuzz target of the station files' reader: any bytes as a response, message or question file
// are either refused ("IO Error") or read into texts within the stream's bounds that write
// back into a file read the same way again.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "app/group/StationFiles.h"

namespace {

namespace sf = stationfiles;

void require(bool ok) {
    if (!ok) __builtin_trap();
}

// The bytes as an open file, read from its start.
std::FILE* asFile(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::tmpfile();
    if (!f) return nullptr;
    if (size) std::fwrite(data, 1, size, f);
    std::rewind(f);
    return f;
}

std::string contents(std::FILE* f) {
    std::rewind(f);
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;)
        out.push_back(static_cast<char>(c));
    return out;
}

// What was read writes into a file that reads back into what writes the same bytes again
// (bytes, not values: a stored NaN is a value of its own).
template <class Read, class Write>
void roundTrip(const std::uint8_t* data, std::size_t size, Read read, Write write) {
    std::FILE* f = asFile(data, size);
    if (!f) return;
    auto first = read(f);
    std::fclose(f);
    if (!first) return;
    std::FILE* again = std::tmpfile();
    std::FILE* third = std::tmpfile();
    if (again && third) {
        write(again, *first);
        std::rewind(again);
        auto second = read(again);
        require(second.has_value());
        write(third, *second);
        require(contents(again) == contents(third));
    }
    if (again) std::fclose(again);
    if (third) std::fclose(third);
}

bool bounded(const std::u16string& s) {
    return s.size() <= 32768 && s.find(u'\0') == std::u16string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    roundTrip(
        data, size,
        [](std::FILE* f) {
            std::optional<sf::Response> r = sf::ReadResponse(f);
            if (r) require(bounded(r->response) && bounded(r->comment));
            return r ? std::optional<std::pair<std::u16string, std::u16string>>(
                           {r->response, r->comment})
                     : std::nullopt;
        },
        [](std::FILE* f, const std::pair<std::u16string, std::u16string>& r) {
            sf::WriteResponse(f, {r.first, r.second});
        });
    roundTrip(
        data, size, [](std::FILE* f) { return sf::ReadText(f); },
        [](std::FILE* f, const std::u16string& t) { sf::WriteText(f, t); });
    roundTrip(
        data, size,
        [](std::FILE* f) {
            std::optional<sf::QuestionRecord> q = sf::ReadQuestion(f);
            if (q) require(q->labels.size() <= 32768 && bounded(q->text));
            return q;
        },
        [](std::FILE* f, const sf::QuestionRecord& q) { sf::WriteQuestion(f, q); });
    return 0;
}
