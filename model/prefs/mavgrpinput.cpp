/*
 * Saves and restores the settings of the group-input devices and creates the object that fits a
 * stored class id. A kind that stores more than the member count puts the base record first, so
 * read must take the fields in the order write puts them. makegrpinput picks the kind, whose read
 * then fetches its own fields. The analysis's file type decides which fields an older file holds.
 */
#include "model/prefs/mavgrpinput.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"

namespace {

// Files before these types store no folder and polling interval, respectively no baud rate.
constexpr std::int32_t kFirstStoredFolder = 31;
constexpr std::int32_t kFirstStoredBaud = 29;

constexpr std::int32_t kDefaultMembers = 20;

} // namespace

// ---- mavgrpinput ----

std::uint16_t mavgrpinput::isA() const {
    return cid::mavgrpinput;
}

void mavgrpinput::write(analysis* a) {
    a->writestream << members;
}

// A stored count of 250 becomes 200 and one of -3 becomes 0.
void mavgrpinput::read(analysis* a) {
    // Every device sizes its per-member state and loops by this count.
    members = std::clamp(a->readstream.readint(), 0, kMostMembers);
}

// ---- mavfleetwood ----

mavfleetwood::mavfleetwood() {
    members = kDefaultMembers;
    // The array has no initial value in the class and is not part of the record, so it has to be
    // filled here.
    std::fill(std::begin(keypads), std::end(keypads), '-');
}

std::uint16_t mavfleetwood::isA() const {
    return cid::mavfleetwood;
}

void mavfleetwood::write(analysis* a) {
    mavgrpinput::write(a);
    a->writestream << port;
}

void mavfleetwood::read(analysis* a) {
    mavgrpinput::read(a);
    port = a->readstream.readint();
}

// ---- mavnetworkentry ----

mavnetworkentry::mavnetworkentry() {
    members = kDefaultMembers;
    std::fill(std::begin(stations), std::end(stations), u' ');
}

std::uint16_t mavnetworkentry::isA() const {
    return cid::mavnetworkentry;
}

void mavnetworkentry::write(analysis* a) {
    mavgrpinput::write(a);
    a->writestream << folder << pollSecs;
}

void mavnetworkentry::read(analysis* a) {
    mavgrpinput::read(a);
    // In a file of type 30 the record ends after the member count; reading on would take bytes
    // that belong to what follows.
    if (a->filetype < kFirstStoredFolder) {
        pollSecs = 5;
        return;
    }
    iostr& s = a->readstream;
    s >> folder;
    pollSecs = s.readint();
}

// ---- mavdirectentry ----

std::uint16_t mavdirectentry::isA() const {
    return cid::mavdirectentry;
}

// ---- mavreplyps ----

mavreplyps::mavreplyps() {
    members = kDefaultMembers;
    std::fill(std::begin(keypads), std::end(keypads), ' ');
}

std::uint16_t mavreplyps::isA() const {
    return cid::mavreplyps;
}

void mavreplyps::write(analysis* a) {
    mavgrpinput::write(a);
    a->writestream << port << baudCode;
}

void mavreplyps::read(analysis* a) {
    mavgrpinput::read(a);
    iostr& s = a->readstream;
    port = s.readint();
    // The choice is read only where the file holds one, so a type 28 file stays in step.
    baudCode = a->filetype >= kFirstStoredBaud ? s.readint() : 5;
}

// ---- the stored class ids ----

mavgrpinput* makegrpinput(std::uint16_t storedid) {
    // Either id of a kind leads to the same class, and the object made then answers isA with the
    // library's own id.
    switch (storedid) {
    case cid::appfleetwood:
    case cid::mavfleetwood:
        return new (std::nothrow) mavfleetwood();
    case cid::appdirectentry:
    case cid::mavdirectentry:
        return new (std::nothrow) mavdirectentry();
    case cid::appnetworkentry:
    case cid::mavnetworkentry:
        return new (std::nothrow) mavnetworkentry();
    case cid::appreplyps:
    case cid::mavreplyps:
        return new (std::nothrow) mavreplyps();
    default:
        return new (std::nothrow) mavgrpinput();
    }
}
