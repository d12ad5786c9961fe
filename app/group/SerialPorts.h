// The program's serial ports: which device "COM n" is (the settings entry "COMn" of the
// section "Serial Ports", else the machine's n-th serial device), which ports can be opened
// now, and the base station's port test.
#pragma once

#include <string>
#include <vector>

// Device path of "COM n"; empty when there is none.
std::string SerialDevicePath(int n);
// The ports 1 to 16 that open at this moment, as the set-up list shows them: "Comm n",
// sorted as text (so "Comm 10" comes before "Comm 2"). Never blocks.
std::vector<std::u16string> OpenablePortEntries();
// The port number an entry of that list names (the number after "Comm "); 0 for none.
int PortOfEntry(std::u16string_view entry);
