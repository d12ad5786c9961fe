/*
 * Checks the serial layer in three steps: reading line settings from text, finding the device
 * behind a port number, and driving an open port. The port tests run over a pseudo-terminal pair:
 * SerialPort opens one end, and the test plays the device at the master end, sending bytes,
 * reading what was written, looking at the terminal settings or hanging up. Calls must follow
 * Open, since a closed port fails them. Transfers report a status together with a byte count, and
 * deadlines are absolute times on the SerialPort::NowMs() clock.
 */
#include "platform/serial/SerialPort.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/serial/LineSettings.h"
#include "platform/serial/PortMap.h"
#include "platform/tests/PtyPair.h"

namespace {

using platform::LineSettings;
using platform::ParseLineSettings;
using platform::SerialPort;
using platform::SerialStatus;
using platform::testing::PtyPair;

// ---- line settings text ----

TEST(LineSettingsText, ParsesWhatTheDevicesBuild) {
    struct Case {
        const char* text;
        int baud;
        char parity;
        int data;
        int stop;
    };
    // A port prefix, spaces round the fields and small letters are accepted; the prefix is dropped
    // and the parity letter comes out as a capital.
    const Case good[] = {
        {"9600,N,8,1", 9600, 'N', 8, 1},          {"COM1: 9600,N,8,1", 9600, 'N', 8, 1},
        {"COM12: 19200,N,8,1", 19200, 'N', 8, 1}, {" com3:19200 , e , 7 , 2 ", 19200, 'E', 7, 2},
        {"1200,o,5,1", 1200, 'O', 5, 1},
    };
    for (const Case& c : good) {
        std::optional<LineSettings> line = ParseLineSettings(c.text);
        ASSERT_TRUE(line) << c.text;
        // The last member is hardware flow control, which parsing leaves off; a caller who wants
        // it sets it afterwards.
        EXPECT_EQ(*line, (LineSettings{c.baud, c.parity, c.data, c.stop, false})) << c.text;
    }
    // Nearly every text here breaks a single rule, such as an unlisted speed, too many data bits,
    // a missing or extra field or the wrong separator, so a parser that becomes lenient in one
    // place is caught by its own line.
    for (const char* bad :
         {"", "9601,N,8,1", "9600,X,8,1", "9600,N,9,1", "9600,N,4,1", "9600,N,8,3", "9600,N,8",
          "9600,N,8,1,P", "COMx: 9600,N,8,1", "9600;N;8;1", "-9600,N,8,1", "9600,NN,8,1"})
        EXPECT_FALSE(ParseLineSettings(bad)) << bad;
}

// ---- which device a port name stands for ----

class PortMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Clearing it first removes what a crashed run with the same id may have left.
        root =
            std::filesystem::temp_directory_path() / ("qzn-serial-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // A tty in the fake sysfs; with a device behind it, and for built-in ports a UART type.
    void Tty(const std::string& name, bool device, int type = -1) {
        std::filesystem::path dir = root / "class" / name;
        std::filesystem::create_directories(dir);
        if (device) std::filesystem::create_directories(dir / "device");
        // A negative type writes no file, which is how the USB adapters and other devices below
        // are laid out.
        if (type >= 0) std::ofstream(dir / "type") << type << "\n";
    }

    std::filesystem::path root;
};

TEST_F(PortMapTest, SerialDevicesInPortOrder) {
    Tty("tty0", false);
    Tty("console", false);
    Tty("ttyS0", true, 4);
    Tty("ttyS1", true, 0); // no UART behind it
    Tty("ttyS10", true, 4);
    Tty("ttyS2", true, 4);
    Tty("ttyUSB1", true);
    Tty("ttyUSB0", true);
    Tty("ttyACM0", true);
    Tty("rfcomm0", true);
    std::vector<std::string> devices = platform::SerialDevices(root / "class", "/dev");
    // Ports sort by number, not by text, so ttyS10 comes after ttyS2. The families follow as ttyS,
    // ttyUSB, ttyACM and then the rest. The entries without a device and the port of type 0 are
    // missing.
    EXPECT_EQ(devices,
              (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0",
                                        "/dev/ttyUSB1", "/dev/ttyACM0", "/dev/rfcomm0"}));
    // A class folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(platform::SerialDevices(root / "missing", "/dev").empty());
}

TEST_F(PortMapTest, EntriesComeBeforeTheNthDevice) {
    // Port numbers count from 1, so PathFor(1) is the first device of the list. Numbers outside
    // the list give an empty path.
    platform::PortMap map({"/dev/ttyS0", "/dev/ttyUSB0"});
    EXPECT_EQ(map.PathFor(1), "/dev/ttyS0");
    EXPECT_EQ(map.PathFor(2), "/dev/ttyUSB0");
    EXPECT_EQ(map.PathFor(3), "");
    EXPECT_EQ(map.PathFor(0), "");
    EXPECT_EQ(map.PathFor(-1), "");
    // A set entry wins over the device at that position, and may name a port far beyond the end of
    // the list.
    map.Set(2, "/dev/pts/7");
    map.Set(16, "/dev/ttyACM3");
    EXPECT_EQ(map.PathFor(2), "/dev/pts/7");
    EXPECT_EQ(map.PathFor(16), "/dev/ttyACM3");
}

// ---- a port over a pseudo-terminal ----

class SerialPortTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests need not check the
    // pair again.
    void SetUp() override { ASSERT_TRUE(pty.Ok()); }
    // Declared before the port, so it is destroyed after it and the terminal outlives the port.
    PtyPair pty;
    SerialPort port;
};

TEST_F(SerialPortTest, OpensRawAndExclusively) {
    ASSERT_TRUE(port.Open(pty.Path()));
    // Both ends of a pseudo-terminal share one set of terminal settings, so the master shows what
    // Open did to the port's side.
    termios t = pty.MasterSettings();
    // Any of these would spoil binary traffic: ICANON holds bytes back until a line ends, ECHO
    // sends them back, ISIG turns control bytes into signals, ICRNL rewrites carriage returns,
    // IXON swallows the XON and XOFF bytes, ISTRIP cuts the eighth bit and OPOST alters output.
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(t.c_iflag & (ICRNL | IXON | ISTRIP));
    EXPECT_FALSE(t.c_oflag & OPOST);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));

    SerialPort second;
    // The refusal holds within one process too, and EBUSY tells a port in use from one that is not
    // there.
    EXPECT_FALSE(second.Open(pty.Path()));
    EXPECT_EQ(second.LastError(), EBUSY);
    EXPECT_FALSE(platform::ProbePort(pty.Path())) << "busy";
    port.Close();
    EXPECT_TRUE(platform::ProbePort(pty.Path()));
    EXPECT_TRUE(second.Open(pty.Path())) << "free again";

    // A holder that is not this class keeps the port too.
    second.Close();
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal, where a hang-up
    // would send it a signal.
    int other = ::open(pty.Path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    // flock belongs to the open file, not the process, so a lock taken through this separate open
    // shuts out the port below.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(port.Open(pty.Path()));
    ::close(other);
}

TEST_F(SerialPortTest, RefusesWhatIsNoTerminal) {
    EXPECT_FALSE(port.Open("/nonexistent/ttyS0"));
    EXPECT_FALSE(platform::ProbePort("/nonexistent/ttyS0"));
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("qzn-serial-file-" + std::to_string(::getpid()));
    // An ordinary file can be opened, so it is the terminal check that has to turn it away, with
    // ENOTTY.
    std::ofstream(file) << "x";
    EXPECT_FALSE(port.Open(file.string()));
    EXPECT_EQ(port.LastError(), ENOTTY);
    EXPECT_FALSE(platform::ProbePort(file.string()));
    std::filesystem::remove(file);
}

TEST_F(SerialPortTest, LineSettingsReachTheLine) {
    ASSERT_TRUE(port.Open(pty.Path()));
    // Dereferencing without a check is fine only because this text is known to parse.
    LineSettings line = *ParseLineSettings("COM1: 19200,N,8,1");
    line.hardwareFlow = true;
    ASSERT_TRUE(port.SetLine(line));
    termios t = pty.MasterSettings();
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B19200));
    EXPECT_TRUE(t.c_cflag & CRTSCTS);
    EXPECT_EQ(port.GetLine(), line);

    // A pseudo-terminal keeps 8 bits without parity whatever it is given; the rest reaches it.
    ASSERT_TRUE(port.SetLine(*ParseLineSettings("9600,N,8,2")));
    t = pty.MasterSettings();
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    // Setting a line replaces the earlier one completely: the flow control turned on above is off
    // again.
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    EXPECT_EQ(port.GetLine(), (LineSettings{9600, 'N', 8, 2, false}));
    // A speed without a termios constant is refused, as the parser refuses it in text.
    EXPECT_FALSE(port.SetLine(LineSettings{9601, 'N', 8, 1, false}));
}

TEST_F(SerialPortTest, WritesDrainsPurgesAndClearsBreak) {
    ASSERT_TRUE(port.Open(pty.Path()));
    platform::SerialResult w = port.Write("GA", 2);
    EXPECT_EQ(w.status, SerialStatus::Ok);
    EXPECT_EQ(w.count, 2u);
    EXPECT_TRUE(port.Drain());
    // Reading at the master end shows that the bytes really left the port, not just that Write
    // counted them.
    EXPECT_EQ(pty.Drain(), "GA");
    EXPECT_TRUE(port.ClearBreak());

    // What came in and was not read is gone after a purge.
    ASSERT_TRUE(pty.Send("xabc"));
    char c = 0;
    // Waits until the text has arrived: once the x is read, abc is waiting. Purging earlier could
    // run ahead of the bytes, which would then turn up after the purge.
    ASSERT_EQ(port.ReadUntil(&c, 1, SerialPort::NowMs() + 5000).count, 1u);
    EXPECT_TRUE(port.PurgeReceive());
    EXPECT_TRUE(port.PurgeTransmit());
    char rest[3];
    platform::SerialResult r = port.Read(rest, 3); // zero allowance: what is there now
    EXPECT_EQ(r.status, SerialStatus::TimedOut);
    EXPECT_EQ(r.count, 0u);
}

TEST_F(SerialPortTest, ReadsEndAtTheirDeadline) {
    ASSERT_TRUE(port.Open(pty.Path()));
    port.SetTimeouts({.readConstantMs = 30, .readMultiplierMs = 10});
    ASSERT_TRUE(pty.Send("abc"));
    char buffer[8] = {};
    // Only three of the five bytes come, so the read runs out its allowance; the status says
    // TimedOut, but the count and buffer still hold the three.
    platform::SerialResult r = port.Read(buffer, 5);
    EXPECT_EQ(r.status, SerialStatus::TimedOut);
    EXPECT_EQ(std::string(buffer, r.count), "abc");

    ASSERT_TRUE(pty.Send("defgh"));
    // The bytes of the short read were consumed, so this one starts cleanly at d.
    r = port.ReadUntil(buffer, 5, SerialPort::NowMs() + 5000);
    EXPECT_EQ(r.status, SerialStatus::Ok);
    EXPECT_EQ(std::string(buffer, r.count), "defgh");
}

TEST_F(SerialPortTest, AHangUpIsAFailureNotATimeOut) {
    ASSERT_TRUE(port.Open(pty.Path()));
    // A long allowance makes the two outcomes distinct: a hang-up must end the read as Failed
    // instead of being waited out as silence.
    port.SetTimeouts({.readConstantMs = 10000});
    pty.CloseMaster();
    char c;
    platform::SerialResult r = port.Read(&c, 1);
    EXPECT_EQ(r.status, SerialStatus::Failed);
    EXPECT_NE(port.LastError(), 0);
    EXPECT_EQ(port.Write("x", 1).status, SerialStatus::Failed);
}

// A read takes what has come, up to its room, and waits only for the first byte; a write
// whose deadline has passed makes one try and never waits for a full line.
TEST_F(SerialPortTest, ReadSomeAndWriteUntil) {
    ASSERT_TRUE(port.Open(pty.Path()));
    EXPECT_EQ(port.Path(), pty.Path());
    ASSERT_TRUE(pty.Send("abcdef"));
    char buffer[4] = {};
    platform::SerialResult r = port.ReadSome(buffer, 4, SerialPort::NowMs() + 5000);
    EXPECT_EQ(r.status, SerialStatus::Ok);
    ASSERT_GE(r.count, 1u);
    // The read may return fewer bytes than there is room for, so the result is compared with a
    // prefix of that length.
    EXPECT_EQ(std::string(buffer, r.count), std::string("abcd").substr(0, r.count));
    // The deadline is already past, yet bytes that are waiting are still taken; the time limits
    // only the waiting.
    r = port.ReadSome(buffer, 4, SerialPort::NowMs() - 1);
    EXPECT_EQ(r.status, SerialStatus::Ok) << "the rest was there";
    r = port.ReadSome(buffer, 4, SerialPort::NowMs() + 20);
    EXPECT_EQ(r.status, SerialStatus::TimedOut);
    EXPECT_EQ(r.count, 0u);

    // Nobody reads the other side: the line fills and the write gives up at once.
    std::string lots(1 << 20, 'x');
    // One mebibyte is more than the terminal buffers, so part of it is accepted and the count
    // tells the caller where to resume.
    r = port.WriteUntil(lots.data(), lots.size(), SerialPort::NowMs());
    EXPECT_EQ(r.status, SerialStatus::TimedOut);
    EXPECT_GT(r.count, 0u);
    EXPECT_LT(r.count, lots.size());
    EXPECT_FALSE(port.Overruns()) << "a pseudo-terminal counts no overruns";
}

// An interrupt ends every wait at once, and those that follow, without failing the line.
TEST_F(SerialPortTest, AnInterruptEndsTheWaits) {
    ASSERT_TRUE(port.Open(pty.Path()));
    int interrupt = ::eventfd(0, EFD_CLOEXEC);
    ASSERT_GE(interrupt, 0);
    // The port watches this descriptor along with the line.
    port.SetInterrupt(interrupt);
    std::uint64_t one = 1;
    // An eventfd takes an 8-byte number and stays readable until someone reads it. One write
    // therefore ends the later calls as well, as nothing here reads it back.
    ASSERT_EQ(::write(interrupt, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    char c;
    // The deadline is a minute away, so the result can only come from the interrupt.
    platform::SerialResult r = port.ReadUntil(&c, 1, SerialPort::NowMs() + 60000);
    EXPECT_EQ(r.status, SerialStatus::Interrupted);
    EXPECT_EQ(port.ReadSome(&c, 1, SerialPort::NowMs() + 60000).status, SerialStatus::Interrupted);
    EXPECT_EQ(port.Write("x", 1).status, SerialStatus::Interrupted);
    EXPECT_FALSE(port.HungUp());
    // The port is closed before the descriptor it was given, so it never holds a number that has
    // been closed.
    port.Close();
    ::close(interrupt);
}

// A closed master is the line going away: a failure that says it hung up, for reads and writes.
TEST_F(SerialPortTest, AHangUpSaysSo) {
    ASSERT_TRUE(port.Open(pty.Path()));
    // A fresh port has not hung up, so the later true comes from the master closing.
    EXPECT_FALSE(port.HungUp());
    pty.CloseMaster();
    char c;
    EXPECT_EQ(port.ReadSome(&c, 1, SerialPort::NowMs() + 10000).status, SerialStatus::Failed);
    EXPECT_TRUE(port.HungUp());
    EXPECT_EQ(port.Write("x", 1).status, SerialStatus::Failed);
    // The state stays set through further failed calls, so a caller can ask after the fact.
    EXPECT_TRUE(port.HungUp());
}

// Needs no pseudo-terminal: the port was never opened. Transfers answer Failed, settings calls
// answer false, and GetLine gives an empty optional rather than default settings.
TEST(SerialPortClosed, EveryOperationFails) {
    SerialPort port;
    char c;
    EXPECT_EQ(port.Read(&c, 1).status, SerialStatus::Failed);
    EXPECT_EQ(port.Write("x", 1).status, SerialStatus::Failed);
    EXPECT_FALSE(port.SetLine({}));
    EXPECT_FALSE(port.GetLine());
    EXPECT_FALSE(port.PurgeReceive());
    EXPECT_FALSE(port.ClearBreak());
    EXPECT_FALSE(port.Drain());
}

} // namespace
