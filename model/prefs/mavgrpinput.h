// mavgrpinput and its kinds: the settings of the group-input devices that the analysis file
// stores, and the base of the application's working devices.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/QZObject.h"

class CQZNAssess;
class CWnd;
class WtEdit;

// The library's bodies of the device operations do nothing; the application's devices derive
// from these classes and override them. The analysis owns its one device object.
class mavgrpinput : public QZObject {
public:
    mavgrpinput() = default;
    mavgrpinput(const mavgrpinput&) = default;
    mavgrpinput& operator=(const mavgrpinput&) = default;
    ~mavgrpinput() override = default;

    // The most members a device serves: the program's station limit. A stored count beyond
    // it (or below 0) comes from a damaged file and is brought within 0 to this.
    static constexpr std::int32_t kMostMembers = 200;

    std::uint16_t isA() const override;
    // The record: the member count as an int.
    void write(analysis* a) override;
    void read(analysis* a) override;

    // The device's display name.
    virtual const char16_t* devname() { return u"noname"; }
    // Polls for answers, respectively comments, on the main frame's timers.
    virtual void HandleTimer() {}
    virtual void HandleComTimer() {}
    virtual bool commentsok() { return false; }
    // Starts a group assessment in the view; answers the position below what it placed.
    virtual int beginass(CQZNAssess* view, int position) { return 0; }
    virtual void endass() {}
    virtual void clearinput() {}
    virtual void getcomments() {}
    virtual void zoomedits() {}
    virtual void setup(CWnd* parent) {}
    virtual int FindEdit(WtEdit* edit) { return 0; }
    virtual WtEdit* getedit(int i) { return nullptr; }

    // Respondents (keypads or stations) the device serves; the only base field stored.
    std::int32_t members = 0;
    // Working storage of the application's devices; copied with the object, never stored.
    std::int32_t rejected = 0;
    std::int32_t firstpref = 0;
    std::int32_t spare = 0;
    char devtext[51][255] = {};
};

// A keypad base station on a serial port.
class mavfleetwood : public mavgrpinput {
public:
    // Port 1, 20 members, every keypad '-'.
    mavfleetwood();

    std::uint16_t isA() const override;
    // The base record, then the port as an int.
    void write(analysis* a) override;
    void read(analysis* a) override;

    std::int32_t port = 1;
    char keypads[50];
};

// Stations that exchange files in a shared folder.
class mavnetworkentry : public mavgrpinput {
public:
    // Folder "C:\", polling every 5 seconds, 20 members, both flags off, every station blank.
    mavnetworkentry();

    std::uint16_t isA() const override;
    // The base record, the folder as a text, then the polling interval as an int. Files before
    // type 31 store neither: the folder stays and the interval becomes 5.
    void write(analysis* a) override;
    void read(analysis* a) override;

    std::int32_t pollSecs = 5;
    char16_t stations[50];
    std::u16string folder = u"C:\\";
    bool flag1 = false;
    bool flag2 = false;
};

// Keyboard entry by the facilitator.
class mavdirectentry : public mavgrpinput {
public:
    std::uint16_t isA() const override;
};

// Keypads that send framed packets to a receiver on a serial port.
class mavreplyps : public mavgrpinput {
public:
    // Port 1, baud-rate choice 5, 20 members, both flags off, every keypad blank.
    mavreplyps();

    std::uint16_t isA() const override;
    // The base record, the port, then the baud-rate choice as ints; files before type 29 store
    // no baud-rate choice and give 5.
    void write(analysis* a) override;
    void read(analysis* a) override;

    std::int32_t port = 1;
    std::int32_t baudCode = 5;
    char keypads[50];
    bool flag1 = false;
    bool flag2 = false;
};

// The settings object for a class id stored in an analysis file: the application's device ids
// and the library's own ids map to their kinds (324 and 385 the keypad base station, 327 and
// 387 direct entry, 328 and 386 the shared folder, 376 and 388 the keypad receiver); any other
// id gives the base, which reads the member count only. Null when memory runs out.
mavgrpinput* makegrpinput(std::uint16_t storedid);
