// The devices' records in the analysis file, the swap of stored settings for working devices,
// and the base's edit-box lookup.
#include "app/group/grpinput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/group/GroupDevices.h"
#include "app/group/directentry.h"
#include "app/group/fleetwood.h"
#include "app/group/networkentry.h"
#include "app/group/replyps.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/QuestionKinds.h"
#include "app/tests/group/GroupTestSupport.h"
#include "base/text.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file whatever the current position, and leaves it open, since closing it is the
// caller's part.
Bytes contents(std::FILE* f) {
    std::rewind(f);
    Bytes out;
    // The int keeps a stored byte 0xFF (255) apart from EOF, which is negative; a narrower type
    // could end the read early.
    for (int c; (c = std::fgetc(f)) != EOF;)
        out.push_back(static_cast<std::uint8_t>(c));
    return out;
}

// The class id and record as the analysis file stores them.
Bytes stored(mavgrpinput& device) {
    analysis a(true);
    std::FILE* f = std::tmpfile();
    a.writestream.file = f;
    // The id goes in front separately because write() puts out the device's fields alone.
    a.writestream << device.isA();
    device.write(&a);
    std::fflush(f);
    Bytes out = contents(f);
    std::fclose(f);
    return out;
}

// The record read back as the analysis file reader reads it, at a file type.
std::unique_ptr<mavgrpinput> readBack(const Bytes& bytes, int filetype) {
    analysis a(true);
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    a.readstream.file = f;
    // The file type decides which fields the record has, so it is set before read().
    a.filetype = filetype;
    std::uint16_t id = 0;
    // The id is taken first: it picks the class whose read() then consumes the rest.
    a.readstream >> id;
    std::unique_ptr<mavgrpinput> record(makegrpinput(id));
    record->read(&a);
    // A field left unread would leave the position short of the end.
    EXPECT_EQ(std::ftell(f), static_cast<long>(bytes.size())) << "the whole record is read";
    std::fclose(f);
    return record;
}

// The caller owns the new device and still owns the record, which may be a local. The result is
// null when the argument is already a working device.
std::unique_ptr<mavgrpinput> swapped(mavgrpinput& record) {
    return std::unique_ptr<mavgrpinput>(MakeGroupDevice(record));
}

Bytes le32(std::int32_t v) {
    // Shifting the unsigned value keeps the byte split well defined for negative numbers too. 33
    // becomes 21 00 00 00 in hex.
    auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes le16(std::uint16_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

// ---- records ----

TEST(GroupDeviceRecords, WriteReadSwapRewriteIdentically) {
    auto box = std::make_unique<fleetwood>();
    box->members = 12;
    box->port = 3;
    auto net = std::make_unique<networkentry>();
    net->members = 33;
    // The accented letter lies outside ASCII, so the folder has to survive as 16-bit units: 12 of
    // them here, the last stored as E9 00.
    net->folder = u"/srv/group \u00e9";
    net->pollSecs = 7;
    auto keypads = std::make_unique<replyps>();
    keypads->members = 15;
    keypads->port = 2;
    keypads->pollSecs = 9;
    auto direct = std::make_unique<directentry>();
    direct->members = 0;
    // Borrowed pointers, in the same order as ids below; the unique_ptrs above keep the devices
    // alive for the checks after the loop.
    std::vector<mavgrpinput*> devices{box.get(), net.get(), keypads.get(), direct.get()};
    const std::uint16_t ids[] = {324, 328, 376, 327};
    for (std::size_t i = 0; i < devices.size(); ++i) {
        Bytes first = stored(*devices[i]);
        // The low byte comes first: 324 is 0x0144, stored as 44 01, and 0x44 + 0x100 gives 324
        // again.
        EXPECT_EQ(first[0] | (first[1] << 8), ids[i]);
        std::unique_ptr<mavgrpinput> record = readBack(first, 54);
        std::unique_ptr<mavgrpinput> device = swapped(*record);
        ASSERT_TRUE(device) << ids[i];
        EXPECT_EQ(device->isA(), ids[i]);
        // Equal bytes after write, read, swap and a second write show that neither the reading nor
        // the swap drops or alters a stored field.
        EXPECT_EQ(stored(*device), first) << ids[i];
    }
    // The fields behind the bytes.
    Bytes expected =
        cat({le16(328), le32(33), le32(static_cast<std::int32_t>(net->folder.size()))});
    for (char16_t c : net->folder)
        expected = cat({expected, le16(c)});
    // The text ends in a zero unit that the length before it does not count; the interval follows.
    expected = cat({expected, le16(0), le32(7)});
    EXPECT_EQ(stored(*net), expected);
    EXPECT_EQ(stored(*box), cat({le16(324), le32(12), le32(3)}));
    EXPECT_EQ(stored(*keypads), cat({le16(376), le32(15), le32(2), le32(9)}));
    EXPECT_EQ(stored(*direct), cat({le16(327), le32(0)}));
}

TEST(GroupDeviceRecords, OlderFilesGiveTheDefaultInterval) {
    // Type 28: the receiver's record has no interval.
    auto keypads = readBack(cat({le16(376), le32(15), le32(2)}), 28);
    auto device = swapped(*keypads);
    auto* r = dynamic_cast<replyps*>(device.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->members, 15);
    EXPECT_EQ(r->port, 2);
    // Nothing in the bytes gives this 5: it is the default for a record without an interval.
    EXPECT_EQ(r->pollSecs, 5);
    // Type 29 has it.
    device = swapped(*readBack(cat({le16(376), le32(15), le32(2), le32(9)}), 29));
    // The assignment above destroyed the device r pointed to, so the new one is cast afresh.
    EXPECT_EQ(static_cast<replyps*>(device.get())->pollSecs, 9);

    // Type 30: the shared folder's record is the station count alone.
    auto folder = readBack(cat({le16(328), le32(40)}), 30);
    device = swapped(*folder);
    auto* n = dynamic_cast<networkentry*>(device.get());
    ASSERT_TRUE(n);
    EXPECT_EQ(n->members, 40);
    EXPECT_EQ(n->pollSecs, 5);
    EXPECT_EQ(n->folder, u"C:\\");

    // The working devices read the same way.
    replyps direct;
    // Set to something other than the default, so that the 5 below can only come from read()
    // resetting it.
    direct.pollSecs = 9;
    analysis a(true);
    std::FILE* f = std::tmpfile();
    // No class id here: read() is called directly and expects only the fields, 4 members and port
    // 1.
    Bytes old = cat({le32(4), le32(1)});
    std::fwrite(old.data(), 1, old.size(), f);
    std::rewind(f);
    a.readstream.file = f;
    a.filetype = 28;
    direct.read(&a);
    EXPECT_EQ(direct.pollSecs, 5);
    EXPECT_EQ(direct.members, 4);
    std::fclose(f);
}

TEST(GroupDeviceRecords, SwapByTheStoredKind) {
    mavfleetwood box;
    box.port = 4;
    box.members = 9;
    // One position is filled in, to show that it arrives at the same index while the untouched one
    // after it stays '-'.
    box.keypads[3] = '7';
    auto device = swapped(box);
    auto* f = dynamic_cast<fleetwood*>(device.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->port, 4);
    EXPECT_EQ(f->members, 9);
    EXPECT_EQ(f->lastRecord[3], '7');
    EXPECT_EQ(f->lastRecord[4], '-');

    mavnetworkentry folder;
    folder.folder = u"/srv/x";
    folder.pollSecs = 11;
    folder.members = 7;
    // flag1 of the stored settings arrives as anonymous in the working device.
    folder.flag1 = true;
    device = swapped(folder);
    auto* n = dynamic_cast<networkentry*>(device.get());
    ASSERT_TRUE(n);
    EXPECT_EQ(n->folder, u"/srv/x");
    EXPECT_EQ(n->pollSecs, 11);
    EXPECT_EQ(n->members, 7);
    EXPECT_TRUE(n->anonymous);

    mavreplyps keypads;
    keypads.port = 2;
    // For this kind the poll interval travels in baudCode: 8 here becomes pollSecs 8.
    keypads.baudCode = 8;
    keypads.members = 30;
    device = swapped(keypads);
    auto* r = dynamic_cast<replyps*>(device.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->port, 2);
    EXPECT_EQ(r->pollSecs, 8);
    EXPECT_EQ(r->members, 30);

    mavgrpinput plain;
    mavdirectentry direct;
    // The plain base record names no particular kind and falls back to direct entry.
    EXPECT_EQ(swapped(plain)->isA(), grpid::directentry);
    EXPECT_EQ(swapped(direct)->isA(), grpid::directentry);
    directentry working;
    EXPECT_FALSE(swapped(working)) << "an application device stays";
}

TEST(GroupDeviceRecords, NamesAndMethods) {
    struct Case {
        std::unique_ptr<mavgrpinput> device;
        const char16_t* name;
        int method;
        int members;
    };
    Case cases[] = {
        {std::unique_ptr<mavgrpinput>(MakeMethodDevice(0)), u"Box", 0, 20},
        {std::unique_ptr<mavgrpinput>(MakeMethodDevice(1)), u"Keypad", 1, 20},
        {std::unique_ptr<mavgrpinput>(MakeMethodDevice(2)), u"station", 2, 200},
        {std::unique_ptr<mavgrpinput>(MakeMethodDevice(3)), u"Edit", 3, 0},
    };
    for (Case& c : cases) {
        ASSERT_TRUE(c.device);
        EXPECT_EQ(std::u16string(c.device->devname()), c.name);
        EXPECT_EQ(MethodOfDevice(c.device->isA()), c.method);
        // The member count of method 3 is left unchecked; its 0 in the table is only a filler.
        if (c.method != 3) {
            EXPECT_EQ(c.device->members, c.members) << c.method;
        }
    }
    // Methods run from 0 to 3, so 4 makes no device; likewise an id that belongs to no method
    // gives -1.
    EXPECT_FALSE(MakeMethodDevice(4));
    EXPECT_EQ(MethodOfDevice(385), -1);
    EXPECT_EQ(std::u16string(grpinput().devname()), u"noname");
    EXPECT_EQ(grpinput().isA(), 323);
}

// ---- in the program ----

class GroupDeviceInProgram : public grouptest::GroupTest {};

TEST_F(GroupDeviceInProgram, AnOpenedFileGetsItsWorkingDevice) {
    NamedGroup({u"Ann", u"Bob"}, {0, 1});
    auto* net = new networkentry();
    net->folder = u"/srv/stations";
    net->pollSecs = 12;
    net->members = 6;
    // The analysis owns its device through a raw pointer: the old one is deleted before the new
    // one is put in, and net must not be deleted here.
    delete theAnalysis->grpsettings;
    theAnalysis->grpsettings = net;
    std::u16string path = base::fromUtf8((configDir / "group.qzn").string());
    ASSERT_TRUE(theCurrentDoc->OnSaveDocument(path));
    // A different kind takes the place of the saved one (and net is gone), so a networkentry found
    // after opening must have come from the file.
    delete theAnalysis->grpsettings;
    theAnalysis->grpsettings = new directentry();
    ASSERT_TRUE(theCurrentDoc->OnOpenDocument(path));
    // The cast succeeds only for the working class, so stored settings left unswapped would fail
    // here.
    auto* back = dynamic_cast<networkentry*>(theAnalysis->grpsettings);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->folder, u"/srv/stations");
    EXPECT_EQ(back->pollSecs, 12);
    EXPECT_EQ(back->members, 6);
}

TEST_F(GroupDeviceInProgram, EditBoxesAreFoundInTheWindowsList) {
    grouptest::StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    grouptest::StandInWindow window(&q);
    NamedGroup({u"Ann", u"Bob"}, {});
    directentry device;
    device.BeginInWindow(&window, 100);
    // One box for each of the two respondents, which makes 0 and 1 the valid indexes below.
    ASSERT_EQ(window.EditCount(), 2);
    EXPECT_EQ(device.FindEdit(window.EditAt(1)), 1);
    EXPECT_EQ(device.getedit(0), window.EditAt(0));
    int other = 0;
    // The address belongs to no box; the lookup has to answer -1 from comparing pointers alone.
    EXPECT_EQ(device.FindEdit(reinterpret_cast<WtEdit*>(&other)), -1);
    EXPECT_EQ(device.getedit(2), nullptr);
    EXPECT_EQ(device.getedit(-1), nullptr);
    // Ended while the window and question still exist, since the device was begun in them.
    device.endass();
}

TEST_F(GroupDeviceInProgram, TheModelsEntryFindsTheGroupWindow) {
    grouptest::StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    grouptest::StandInWindow window(&q);
    NamedGroup({u"Ann"}, {});
    directentry device;
    // Used as a key only: the lookup below compares this address and hands back the real window.
    auto* view = reinterpret_cast<CQZNAssess*>(&window);
    // Without a lookup the position comes back unchanged and no box is made.
    EXPECT_EQ(device.beginass(view, 40), 40) << "no group window known";
    EXPECT_EQ(window.EditCount(), 0);
    groupWindowOf = [&](CQZNAssess* v) -> GroupWindow* { return v == view ? &window : nullptr; };
    // With the window found, the single respondent's entry moves the position from 40 to 75.
    EXPECT_EQ(device.beginass(view, 40), 75);
    EXPECT_EQ(window.EditCount(), 1);
    // The lookup captures this test's locals by reference, so it is cleared before they go out of
    // scope.
    groupWindowOf = nullptr;
    device.endass();
}

} // namespace
