// The base station's records put together from bytes as the line delivers them, and held for
// the device's ticks: every split of a record, records cut short, the limit, the line's end.
#include "app/group/StationRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using stationrecords::HeardRecords;
using stationrecords::kRecordLength;
using stationrecords::Record;
using stationrecords::RecordAssembler;

std::string recordBytes(char fill) {
    return "\n" + std::string(kRecordLength, fill);
}

std::string text(const Record& r) {
    return std::string(r.begin(), r.end());
}

std::vector<Record> take(RecordAssembler& a, const std::string& bytes, std::int64_t at) {
    std::vector<Record> out;
    a.Take(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), at, out);
    return out;
}

// Wherever the line splits the bytes, the same records come out, each once.
TEST(RecordAssembler, EverySplitGivesTheSameRecords) {
    std::string bytes = "noise" + recordBytes('1') + "\n" + std::string(51, '2') + "\n";
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        RecordAssembler a(2500);
        std::vector<Record> got = take(a, bytes.substr(0, cut), 0);
        for (const Record& r : take(a, bytes.substr(cut), 10))
            got.push_back(r);
        ASSERT_EQ(got.size(), 2u) << "split at " << cut;
        EXPECT_EQ(text(got[0]), std::string(kRecordLength, '1'));
        EXPECT_EQ(text(got[1]), std::string(51, '2') + "\n") << "a line feed inside is a byte";
    }
}

// A record whose last bytes come later than the deadline after its line feed is dropped, and
// the next line feed starts the record that follows.
TEST(RecordAssembler, ARecordTakesNoLongerThanItsDeadline) {
    struct Case {
        std::int64_t restAt;
        bool kept;
    } cases[] = {{50, true}, {100, true}, {101, false}};
    // Ten bytes of a record at 0, its rest at restAt with a whole record behind it.
    std::string first = recordBytes('5').substr(0, 11);
    std::string rest = recordBytes('5').substr(11) + recordBytes('7');
    for (const Case& c : cases) {
        RecordAssembler a(100);
        EXPECT_TRUE(take(a, first, 0).empty());
        std::vector<Record> got = take(a, rest, c.restAt);
        ASSERT_EQ(got.size(), c.kept ? 2u : 1u) << c.restAt;
        if (c.kept) EXPECT_EQ(text(got.front()), std::string(kRecordLength, '5'));
        EXPECT_EQ(text(got.back()), std::string(kRecordLength, '7'));
    }
    RecordAssembler a(100);
    take(a, first, 0);
    a.Reset();
    EXPECT_TRUE(take(a, recordBytes('5').substr(11), 1).empty()) << "forgotten on reset";
}

TEST(HeardRecords, TakesInOrderUpToTheLimitAndSaysWhatWasLost) {
    HeardRecords heard(3);
    std::vector<Record> four;
    for (char c : {'a', 'b', 'c', 'd'}) {
        Record r;
        r.fill(static_cast<std::uint8_t>(c));
        four.push_back(r);
    }
    heard.Heard(4 * 53, four, false);
    EXPECT_EQ(heard.BytesHeard(), 4u * 53);
    HeardRecords::Taken t = heard.Take(2);
    ASSERT_EQ(t.records.size(), 2u);
    EXPECT_EQ(t.records[0][0], 'a');
    EXPECT_EQ(t.records[1][0], 'b');
    EXPECT_TRUE(t.active);
    EXPECT_TRUE(t.overflowed) << "'d' found no room";
    t = heard.Take(10);
    ASSERT_EQ(t.records.size(), 1u);
    EXPECT_EQ(t.records[0][0], 'c');
    EXPECT_FALSE(t.active);
    EXPECT_FALSE(t.overflowed);

    // The driver's lost characters are an overflow too; the line's end comes after its records.
    std::vector<Record> one(four.begin(), four.begin() + 1);
    heard.Heard(53, one, true);
    heard.Gone();
    t = heard.Take(0);
    EXPECT_TRUE(t.overflowed);
    EXPECT_FALSE(t.gone) << "a record is still waiting";
    t = heard.Take(10);
    EXPECT_EQ(t.records.size(), 1u);
    EXPECT_TRUE(t.gone);
    EXPECT_FALSE(heard.Take(10).gone) << "said once";
}

TEST(HeardRecords, APurgeDropsWhatWasNotTaken) {
    HeardRecords heard(10);
    std::vector<Record> one(1);
    heard.Heard(53, one, false);
    heard.Purge();
    // Records of bytes read before the listener saw the purge go with it.
    heard.Heard(53, one, false);
    EXPECT_TRUE(heard.Take(10).records.empty());
    EXPECT_TRUE(heard.TakePurge());
    EXPECT_FALSE(heard.TakePurge());
    heard.Heard(53, one, false);
    EXPECT_EQ(heard.Take(10).records.size(), 1u);
}

} // namespace
