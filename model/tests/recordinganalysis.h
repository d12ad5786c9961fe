// Test support: an analysis that logs every text the library sends to the user, answers its
// questions from a script, and writes and reads records through real files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/typedarrs.h"
#include "model/prefs/trade.h"
#include "model/tests/modeltest.h"

class recordinganalysis : public analysis {
public:
    // Which hook a logged text went through.
    enum class hook { message, qzerror, updstatbar };
    struct entry {
        hook through;
        std::u16string text;
        bool operator==(const entry&) const = default;
    };

    explicit recordinganalysis(bool group = false) : analysis(group) {}
    ~recordinganalysis() override {
        readstream.file = nullptr;
        writestream.file = nullptr;
        for (std::FILE* f : files)
            std::fclose(f);
    }

    // Answers the next scripted button code, 6 (Yes) once the script is used up.
    int message(const char16_t* text) override {
        log.push_back({hook::message, text});
        if (answers.empty()) return 6;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void qzerror(const char16_t* text) override { log.push_back({hook::qzerror, text}); }
    void updstatbar(const char16_t* text) override { log.push_back({hook::updstatbar, text}); }
    void chkreset(namedclass* o, int code) override { resets.push_back({o, code}); }
    // Answers the next scripted pick (stored in assessstate, as the application does) and 1;
    // the library's own answer once the script is used up.
    int getdelname() override {
        ++delnamecalls;
        if (picks.empty()) return analysis::getdelname();
        assessstate = picks.front();
        picks.pop_front();
        return 1;
    }

    // The texts that went through one hook, in order.
    std::vector<std::u16string> texts(hook h) const {
        std::vector<std::u16string> out;
        for (const entry& e : log)
            if (e.through == h) out.push_back(e.text);
        return out;
    }
    std::vector<std::u16string> errors() const { return texts(hook::qzerror); }
    void clearlog() { log.clear(); }

    // The bytes an object writes as its record (without a class id).
    bytes record(QZObject& o) {
        std::FILE* f = newfile();
        writestream.file = f;
        o.write(this);
        std::fflush(f);
        writestream.file = nullptr;
        std::rewind(f);
        bytes out;
        for (int c; (c = std::fgetc(f)) != EOF;)
            out.push_back(static_cast<std::uint8_t>(c));
        return out;
    }
    // Makes the reading stream read the bytes as a file of the given type.
    void feed(const bytes& b, std::int32_t type = 54) {
        std::FILE* f = newfile();
        if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
        std::rewind(f);
        readstream.file = f;
        filetype = type;
    }
    // True when the reading stream has consumed every byte fed to it.
    bool consumed() { return std::fgetc(readstream.file) == EOF; }
    // Lets the object read the bytes as its record; true when every byte was consumed.
    bool readrecord(QZObject& o, const bytes& b, std::int32_t type = 54) {
        feed(b, type);
        o.read(this);
        bool atend = consumed();
        readstream.file = nullptr;
        filetype = 54;
        return atend;
    }

    std::vector<entry> log;
    std::deque<int> answers; // message answers
    std::deque<int> picks;   // getdelname picks
    int delnamecalls = 0;
    std::vector<std::pair<namedclass*, int>> resets;

private:
    std::FILE* newfile() {
        std::FILE* f = std::tmpfile();
        files.push_back(f);
        return f;
    }
    std::vector<std::FILE*> files;
};

// A text the library handed out, released; "<null>" for none.
inline std::u16string take(char16_t* text) {
    std::u16string out = text ? text : u"<null>";
    dllfree(text);
    return out;
}

// A list's entries as a vector, for comparing in one expectation.
inline std::vector<int> intsof(const qzint& v) {
    std::vector<int> out;
    for (int i = 0; i < v.GetItemsInContainer(); ++i)
        out.push_back(v.i(i));
    return out;
}

// The two members of each tradeoff of a list, in order.
inline std::vector<std::pair<member*, member*>> pairsof(const tradearr& list) {
    std::vector<std::pair<member*, member*>> out;
    for (int i = 0; i < list.GetItemsInContainer(); ++i)
        out.emplace_back(list.tr(i)->mem1, list.tr(i)->mem2);
    return out;
}

// Builders for test analyses: each makes the object and adds it through the analysis, so every
// alternative, measure and preference set is kept in step.
inline goal* newgoal(analysis& a, goal* parent) {
    goal* g = makegoal(a.numgoals(), &a, parent);
    a.addgoal(g);
    return g;
}
inline measure* newmeasure(analysis& a, goal* parent) {
    measure* m = makemeasure(a.nummeas(), &a, parent);
    a.addmeas(m);
    return m;
}
inline alter* newalt(analysis& a) {
    alter* x = makealter(a.numalts(), &a);
    a.addalt(x);
    return x;
}

// Writes the object's record, lets a fresh object read it and writes that one again: the two
// records must be equal byte for byte. Returns the first record.
// The fixup stands in for what the file reader does after reading (parent references).
template <class T, class Fixup>
bytes roundtrip(recordinganalysis& a, T& original, T& fresh, Fixup fixup) {
    bytes first = a.record(original);
    EXPECT_TRUE(a.readrecord(fresh, first)) << "record not read to its end";
    fixup(fresh);
    bytes second = a.record(fresh);
    EXPECT_EQ(first, second);
    return first;
}

template <class T> bytes roundtrip(recordinganalysis& a, T& original, T& fresh) {
    return roundtrip(a, original, fresh, [](T&) {});
}
