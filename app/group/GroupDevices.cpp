/*
 * Creates the device that asks the group, from a stored record or from a method number, and maps a
 * device's class id back to that number. Each device is newly allocated and handed to the caller.
 * MakeMethodDevice and MethodOfDevice must keep the same numbering, as the method dialog uses both
 * on one list.
 */
#include "app/group/GroupDevices.h"

#include "app/group/directentry.h"
#include "app/group/fleetwood.h"
#include "app/group/networkentry.h"
#include "app/group/replyps.h"
#include "model/core/classids.h"

mavgrpinput* MakeGroupDevice(mavgrpinput& stored) {
    switch (stored.isA()) {
    case cid::mavfleetwood:
        return new fleetwood(static_cast<mavfleetwood&>(stored));
    case cid::mavnetworkentry:
        return new networkentry(static_cast<mavnetworkentry&>(stored));
    case cid::mavreplyps:
        return new replyps(static_cast<mavreplyps&>(stored));
    case cid::mavgrpinput:
    case cid::mavdirectentry:
        // Nothing is read from the stored record here; direct entry starts with its defaults.
        return new directentry();
    default:
        return nullptr;
    }
}

mavgrpinput* MakeMethodDevice(int method) {
    switch (method) {
    case 0:
        return new fleetwood();
    case 1:
        return new replyps();
    case 2:
        return new networkentry();
    case 3:
        return new directentry();
    default:
        return nullptr;
    }
}

int MethodOfDevice(int classId) {
    switch (classId) {
    case grpid::fleetwood:
        return 0;
    case grpid::replyps:
        return 1;
    case grpid::networkentry:
        return 2;
    case grpid::directentry:
        return 3;
    default:
        return -1;
    }
}
