// The program's serial ports. A port is a number, as the analysis file stores it: "COM n"
// stands for the settings entry "COMn" of the section "Serial Ports", else the machine's n-th
// serial device. The set-up dialogs offer the machine's lines by name and take a typed path;
// a line chosen that no number stands for yet gets a number of its own, kept in that section,
// so the files stay as they were and an old number keeps its meaning.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Device path of "COM n"; empty when there is none.
std::string SerialDevicePath(int n);

// The machine's serial lines as the set-up dialogs offer them: each line's path, followed by
// the stable names of it. Looked up without opening any device, so it never waits.
std::vector<std::u16string> SerialLineEntries();

// How the dialogs show port n: the path it stands for, or "COMn" when it stands for none here.
std::u16string PortText(int n);

struct PortChoice {
    int port = 0;        // 0: the text names no port, or no number was left for it
    bool kept = true;    // false: no new number was left, or it could not be written down
    std::u16string path; // the device the text names
};

// The device a chosen or typed text names, as PortForText reads it, without giving it a
// number; empty for empty text.
std::string PathOfText(std::u16string_view text);

// The port a chosen or typed text names (blanks around it ignored). "COMn" and "Comm n" are
// port n. Any other text is a path (a bare name such as "ttyUSB0" is one under /dev): current
// when it already stands for that path, else the lowest number a settings entry gives it, else
// a new number, above every number the machine's devices and the old dialogs could have
// given, which the entry "COMn" of "Serial Ports" is written for. Empty text names no port.
PortChoice PortForText(std::u16string_view text, int current);

// Where the machine's lines are looked up: "/" (its dev and sys folders); tests lay out a
// machine of their own under another folder.
void SetSerialRoot(std::filesystem::path root);
