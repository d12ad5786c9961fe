// The application's device for what an analysis file stored, and for a method the user picks.
#pragma once

class mavgrpinput;

// By the stored record's class id: 385 a base station, 386 shared-folder stations, 388 a
// keypad receiver, each built from the record; 384 and 387 direct entry. Null for any other
// id (an application device already): the caller keeps what it has.
mavgrpinput* MakeGroupDevice(mavgrpinput& stored);

// The methods of the group input method list, in its order: 0 "Reply System" (base station),
// 1 "Reply PS System" (keypad receiver), 2 "QZN Network" (shared folder), 3 "Direct Entry";
// each with its defaults. Null for any other index.
mavgrpinput* MakeMethodDevice(int method);
// The method index of a device's class id; -1 when it is none of the four.
int MethodOfDevice(int classId);
