// Test support for the model library: an analysis that records what it reports, and byte
// records built and read through real files.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/core/analysis.h"
#include "model/core/makeobject.h"
#include "model/core/namedclass.h"

using bytes = std::vector<std::uint8_t>;

// An analysis that logs every reported text and resolves references from a table.
class testanalysis : public analysis {
public:
    explicit testanalysis(bool group = false) : analysis(group) {}
    ~testanalysis() override {
        for (std::FILE* f : files)
            std::fclose(f);
    }

    int message(const char16_t* text) override {
        messages.push_back(text);
        return answer;
    }
    void qzerror(const char16_t* text) override { errors.push_back(text); }
    namedclass* refobj(std::uint16_t id, std::int32_t index) override {
        auto it = refs.find({id, index});
        return it == refs.end() ? nullptr : it->second;
    }

    // Runs the writes of f on a fresh file and returns the bytes written.
    template <typename F> bytes written(F f) {
        std::FILE* file = newfile();
        writestream.file = file;
        f(writestream);
        std::fflush(file);
        std::rewind(file);
        bytes out;
        for (int c; (c = std::fgetc(file)) != EOF;)
            out.push_back(static_cast<std::uint8_t>(c));
        writestream.file = nullptr;
        return out;
    }

    // Makes the reading stream read the bytes from the start of a fresh file.
    iostr& feed(const bytes& b) {
        std::FILE* file = newfile();
        if (!b.empty()) std::fwrite(b.data(), 1, b.size(), file);
        std::rewind(file);
        readstream.file = file;
        return readstream;
    }

    // True when the reading stream has consumed every byte.
    bool atend() { return std::fgetc(readstream.file) == EOF; }

    std::vector<std::u16string> messages;
    std::vector<std::u16string> errors;
    std::map<std::pair<std::uint16_t, std::int32_t>, namedclass*> refs;
    int answer = 6;

private:
    std::FILE* newfile() {
        std::FILE* f = std::tmpfile();
        files.push_back(f);
        return f;
    }
    std::vector<std::FILE*> files;
};

// Builds the bytes of a record little-endian, value by value.
class rec {
public:
    rec& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    rec& u16(std::uint16_t v) { return le(v, 2); }
    rec& i16(std::int16_t v) { return le(static_cast<std::uint16_t>(v), 2); }
    rec& i32(std::int32_t v) { return le(static_cast<std::uint32_t>(v), 4); }
    rec& f32(float v) { return le(std::bit_cast<std::uint32_t>(v), 4); }
    rec& f64(double v) { return le(std::bit_cast<std::uint64_t>(v), 8); }
    // A stored string: int length, the characters and a 0, 2 bytes each.
    rec& str(std::u16string_view s) {
        i32(static_cast<std::int32_t>(s.size()));
        for (char16_t c : s)
            u16(c);
        return u16(0);
    }
    // The same in a file of type 25 or older, whose ints are 2 bytes.
    rec& str2(std::u16string_view s) {
        i16(static_cast<std::int16_t>(s.size()));
        for (char16_t c : s)
            u16(c);
        return u16(0);
    }
    operator bytes() const { return b; }
    bytes b;

private:
    rec& le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
};

// A named object answering another class id, standing in for the model's named classes.
class fakenamed : public namedclass {
public:
    fakenamed(analysis* a, std::uint16_t id, const char16_t* name = u"",
              const char16_t* ident = u"")
        : namedclass(a), classid(id) {
        setnamestr(name);
        setidstr(ident);
    }
    std::uint16_t isA() const override { return classid; }
    std::uint16_t classid;
};

// Registers a factory for the life of the object and restores the previous one afterwards.
class scopedfactory {
public:
    scopedfactory(std::uint16_t id, objectfactory make) : id_(id), old_(findfactory(id)) {
        registerfactory(id, make);
    }
    ~scopedfactory() { registerfactory(id_, old_); }

private:
    std::uint16_t id_;
    objectfactory old_;
};
