// A machine's serial lines laid out in a folder of the test's own (device nodes, sysfs's tty
// class, udev's stable names), which the program looks its lines up under while it lives.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "app/group/SerialPorts.h"
#include "base/tests/Scratch.h"
#include "base/text.h"

namespace grouptest {

class FakeMachine {
public:
    FakeMachine() { SetSerialRoot(root_.path()); }
    ~FakeMachine() { SetSerialRoot("/"); }
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;

    // A serial device with hardware behind it (a plain file stands in for its node); the
    // node's path.
    std::u16string Line(const std::string& name) {
        namespace fs = std::filesystem;
        const fs::path tty = root_.path() / "sys" / "class" / "tty" / name;
        fs::create_directories(tty / "device");
        std::ofstream(tty / "type") << 4 << "\n";
        fs::create_directories(Dev());
        std::ofstream(Dev() / name);
        return base::fromUtf8((Dev() / name).string());
    }
    // A stable name udev made for a line; its path.
    std::u16string StableName(const std::string& name, const std::string& line) {
        namespace fs = std::filesystem;
        const fs::path byId = Dev() / "serial" / "by-id";
        fs::create_directories(byId);
        fs::create_symlink("../../" + line, byId / name);
        return base::fromUtf8((byId / name).string());
    }

private:
    std::filesystem::path Dev() const { return root_.path() / "dev"; }

    testsupport::TempFolder root_{"serial-machine"};
};

} // namespace grouptest
