/*
 * Keeps the levels of one alternative as a row of small cells instead of one object for each
 * level. A cell is a number in values and a word in tags, which tells an empty cell, a plain
 * level, a label level and the address of a level object apart and carries flags and the label's
 * number. A compact cell stores no owner: it is the measure at the cell's position, so shifting
 * cells changes owners. Cells become objects when l hands out a pointer or a level does not fit
 * the compact form. Changes set touched, which generation turns into a count.
 */
#include "model/core/levelrow.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/iostr.h"
#include "model/core/level.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"

namespace {

// The texts of the compact label levels, each kept once for the whole process and named by
// its number. Label lists are short and shared by every alternative, so a label level holds a
// number instead of a text of its own. Numbers are handed out under a lock (the simulation
// reads copies of an analysis on several threads); a text, once there, never moves, so reading
// one by its number takes no lock.
class labelpool {
public:
    // A number splits into a chunk, its upper bits, and a place in the chunk, its lower 12 bits:
    // number 5000 is place 904 of chunk 1. Chunks of 4096 texts are added and not regrown, which
    // keeps a text where it is.
    static constexpr std::uint32_t kChunkBits = 12;
    static constexpr std::uint32_t kChunk = 1u << kChunkBits;
    static constexpr std::uint32_t kChunks = 1u << 15; // 2^27 texts, the bits a cell has for one

    ~labelpool() {
        for (auto& c : chunks)
            delete[] c.load(std::memory_order_relaxed);
    }

    // The text's number; false when the pool is full.
    bool intern(std::u16string_view text, std::uint32_t& id) {
        std::lock_guard<std::mutex> hold(lock);
        if (auto found = ids.find(text); found != ids.end()) {
            id = found->second;
            return true;
        }
        // Callers then fall back to a level object that holds the text itself.
        if (used == kChunk * kChunks) return false;
        std::u16string* chunk = chunks[used >> kChunkBits].load(std::memory_order_relaxed);
        if (!chunk) {
            chunk = new std::u16string[kChunk];
            // Release pairs with the acquire in text, so a thread that reads the chunk pointer
            // also sees its strings constructed. A slot is filled after this store, so its number
            // must reach another thread through some ordering of its own.
            chunks[used >> kChunkBits].store(chunk, std::memory_order_release);
        }
        std::u16string& slot = chunk[used & (kChunk - 1)];
        slot = text;
        // The key is a view of the stored text, not of the caller's, so it stays valid as long as
        // the pool.
        ids.emplace(std::u16string_view(slot), used);
        id = used++;
        return true;
    }

    const std::u16string& text(std::uint32_t id) const {
        return chunks[id >> kChunkBits].load(std::memory_order_acquire)[id & (kChunk - 1)];
    }

private:
    std::mutex lock;
    std::unordered_map<std::u16string_view, std::uint32_t> ids;
    std::uint32_t used = 0;
    std::atomic<std::u16string*> chunks[kChunks] = {};
};

labelpool& pool() {
    static labelpool p;
    return p;
}

// Set by every change of a row, cleared when generation counts it: a change costs a store,
// not a count, so reading a large analysis stays as fast.
std::atomic<bool> touched{true};
std::atomic<std::uint64_t> generations{0};

const std::u16string& nocomment() {
    static const std::u16string none;
    return none;
}

// An object cell keeps its level's address where a compact cell keeps its number.
level* asobject(double slot) {
    level* l;
    // memcpy moves the address bits through a double without breaking the aliasing rules. Such a
    // slot must be read back through asobject, not used as a number.
    std::memcpy(&l, &slot, sizeof l);
    return l;
}

double asslot(level* l) {
    double slot = 0.0;
    std::memcpy(&slot, &l, sizeof l);
    return slot;
}

bool plainnumber(const number* n) {
    // The exact class, since a derived number may have more to it than the one double a cell can
    // take.
    return n && typeid(*n) == typeid(number);
}

} // namespace

levelrow::~levelrow() {
    // Only the level objects are freed one by one; numbers, words and comments go with their
    // blocks, unwritten: closing a large analysis would otherwise sweep every cell. A row that
    // never held an object is not even read.
    if (hadobjects)
        for (int i = count - 1; i >= 0; --i)
            if (form(i) == kObject) delete object(i);
    ::operator delete(values);
    delete notes;
}

// ---- cells ----

void levelrow::touch() {
    // Testing first spares threads that edit rows from all writing to the same cache line when the
    // flag is already up.
    if (!touched.load(std::memory_order_relaxed)) touched.store(true, std::memory_order_release);
}

std::uint64_t levelrow::generation() {
    // Reading the flag and taking it down is one atomic step, so a change made meanwhile is not
    // lost: it raises the flag again for the next call. Ten edits between two calls raise the
    // number by one, no edits leave it unchanged, and the first call gives 1, as touched starts
    // out true.
    if (touched.exchange(false, std::memory_order_acq_rel))
        return generations.fetch_add(1, std::memory_order_acq_rel) + 1;
    return generations.load(std::memory_order_acquire);
}

level* levelrow::object(int i) const {
    return asobject(values[i]);
}

namedclass* levelrow::owner(int i) const {
    // Null for a row without an alternative or an alternative without an analysis. Cells added to
    // such a row become objects, as the tests for the compact form ask for an owner that is not
    // null.
    return self && self->owner ? self->owner->m(i) : nullptr;
}

void levelrow::reserve(int n) {
    if (n <= capacity) return;
    // One block: the numbers, then the words.
    void* block = ::operator new(static_cast<std::size_t>(n) * (sizeof(double) + sizeof(std::uint32_t)));
    // For n = 8 the block has 96 bytes, the numbers in 0 to 63 and the words from 64 on. The
    // numbers come first because they need the stricter alignment, and since tags points into the
    // same block, freeing values frees both.
    auto* numbers = static_cast<double*>(block);
    auto* words = reinterpret_cast<std::uint32_t*>(numbers + n);
    if (count > 0) {
        std::memcpy(numbers, values, sizeof(double) * count);
        std::memcpy(words, tags, sizeof(std::uint32_t) * count);
    }
    ::operator delete(values);
    values = numbers;
    tags = words;
    capacity = n;
}

void levelrow::push(double number, std::uint32_t tag) {
    touch();
    if (count == capacity) reserve(std::max(4, capacity * 2));
    values[count] = number;
    tags[count] = tag;
    ++count;
    // The destructor relies on this mark: an object put in without it would not be freed.
    if ((tag & kFormMask) == kObject) hadobjects = true;
}

void levelrow::pushobject(level* x) {
    if (!x) {
        push(0.0, kEmpty);
        return;
    }
    // uncertaincount follows the uncertain levels in the row: what pushobject and set add, release
    // takes off.
    if (x->isprob()) ++uncertaincount;
    push(asslot(x), kObject);
}

void levelrow::setcomment(int position, const std::u16string& text) {
    if (!notes) notes = new std::vector<std::pair<int, std::u16string>>();
    // notes is kept sorted by position for this binary search. An entry and the kComment bit go
    // together, as comments looks for an entry just where the bit is set.
    auto at = std::lower_bound(notes->begin(), notes->end(), position,
                               [](const auto& note, int p) { return note.first < p; });
    if (at != notes->end() && at->first == position)
        at->second = text;
    else
        notes->insert(at, {position, text});
    tags[position] |= kComment;
}

const std::u16string& levelrow::comments(int position) const {
    if (position < 0 || position >= count) return nocomment();
    if (form(position) == kObject) return object(position)->comments;
    if (!(tags[position] & kComment) || !notes) return nocomment();
    auto at = std::lower_bound(notes->begin(), notes->end(), position,
                               [](const auto& note, int p) { return note.first < p; });
    return at != notes->end() && at->first == position ? at->second : nocomment();
}

// Empties the cell but leaves it in the row; the caller has checked the position and then removes
// or refills the cell. An object is deleted, so pointers that l gave out for this cell are dead
// afterwards.
void levelrow::release(int position) {
    touch();
    std::uint32_t tag = tags[position];
    if ((tag & kFormMask) == kObject) {
        level* l = object(position);
        if (l && l->isprob()) --uncertaincount;
        delete l;
    } else if ((tag & kComment) && notes) {
        // Left behind, the entry would share its position with the next cell's note after an
        // erase, and the search would find the wrong one.
        auto at = std::lower_bound(notes->begin(), notes->end(), position,
                                   [](const auto& note, int p) { return note.first < p; });
        if (at != notes->end() && at->first == position) notes->erase(at);
    }
    values[position] = 0.0;
    tags[position] = kEmpty;
}

bool levelrow::compactform(const level* x, namedclass* o, int position, double& number,
                           std::uint32_t& tag) {
    // position is where the cell will stand: a compact cell cannot record an owner, so it fits
    // when o is the measure found there. The value must be a plain number and the kind the one
    // makeobject gives back, 0 or 8; comments are left to the caller.
    if (!x || !o || o != owner(position) || !plainnumber(x->value)) return false;
    const std::type_info& type = typeid(*x);
    if (type == typeid(level) && x->kind == 0) {
        tag = kPlain;
    } else if (type == typeid(labellevel) && x->kind == 8) {
        std::uint32_t id;
        if (!pool().intern(static_cast<const labellevel*>(x)->label, id)) return false;
        tag = kLabel | id << kLabelShift;
    } else {
        return false;
    }
    if (x->entered) tag |= kEntered;
    number = x->value->value;
    return true;
}

level* levelrow::makeobject(int position) const {
    std::uint32_t tag = tags[position];
    level* l;
    if ((tag & kFormMask) == kLabel) {
        auto* ll = new labellevel();
        ll->label = pool().text(tag >> kLabelShift);
        l = ll;
    } else {
        l = new level();
    }
    // A new level's value leads to its own number, so the field can be set directly; going through
    // setlev would make a label level work out its label again and lose the text just set.
    l->value->value = values[position];
    l->entered = (tag & kEntered) != 0;
    if (tag & kComment) l->comments = comments(position);
    l->owner = owner(position);
    l->alt = (tag & kNoAlt) ? nullptr : self;
    return l;
}

level* levelrow::materialize(int position) const {
    // The object is made first, since release wipes the number, tag and note it is built from. The
    // row changes although the method is const: the cell still means the same level, now with an
    // address that can be handed out.
    level* l = makeobject(position);
    auto* row = const_cast<levelrow*>(this);
    row->release(position);
    values[position] = asslot(l);
    tags[position] = kObject;
    hadobjects = true;
    return l;
}

// ---- the level array's interface ----

level* levelrow::l(int position) const {
    // A caller may change the level through the pointer, so a compact cell becomes an object here.
    // Code that merely reads does better with value, entered, classid, label or strlev, which
    // leave the cell compact.
    if (position < 0 || position >= count) return nullptr;
    switch (form(position)) {
    case kObject:
        return object(position);
    case kEmpty:
        return nullptr;
    default:
        return materialize(position);
    }
}

level* levelrow::dupat(int position) const {
    if (position < 0 || position >= count) return nullptr;
    switch (form(position)) {
    case kObject:
        return object(position)->dup();
    case kEmpty:
        return nullptr;
    default:
        return makeobject(position);
    }
}

// Gives an object that is already there. A compact cell answers null just as an empty one does, so
// null does not mean that the position has no level.
level* levelrow::stored(int position) const {
    if (position < 0 || position >= count || form(position) != kObject) return nullptr;
    return object(position);
}

void levelrow::add(level* x) {
    pushobject(x);
}

void levelrow::set(level* x, int position) {
    if (position < 0 || position >= count) return;
    // The old level is freed before the new one goes in, so x must not be the object already in
    // this cell.
    release(position);
    if (!x) return; // released cells are empty
    if (x->isprob()) ++uncertaincount;
    values[position] = asslot(x);
    tags[position] = kObject;
    hadobjects = true;
}

void levelrow::erase(int position) {
    if (position < 0 || position >= count) return;
    release(position);
    // Removing position 1 of 5 moves cells 2, 3 and 4 down by one, so after is 3. A compact cell's
    // word does not change, yet its owner is now the measure one place earlier, so the analysis'
    // list has to lose the same position.
    int after = count - position - 1;
    std::memmove(values + position, values + position + 1, sizeof(double) * after);
    std::memmove(tags + position, tags + position + 1, sizeof(std::uint32_t) * after);
    --count;
    if (notes)
        for (auto& note : *notes)
            if (note.first > position) --note.first;
}

// The level goes with its cell and is not handed over; the result says whether a cell was removed.
int levelrow::Detach(int position) {
    if (position < 0 || position >= count) return 0;
    erase(position);
    return 1;
}

void levelrow::move(int from, int to) {
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    touch();
    const int first = std::min(from, to), last = std::max(from, to);
    double* numbers = values + first;
    std::uint32_t* words = tags + first;
    const int n = last - first + 1;
    // Moving down the row the first cell of the span becomes its last, moving up the last
    // becomes the first.
    const int middle = from < to ? 1 : n - 1;
    // In the cells a b c d, a move from 1 to 3 rotates b c d by one to c d b, and a move from 3 to
    // 1 rotates it by two to d b c. Both arrays turn by the same amount, or numbers and words
    // would part.
    std::rotate(numbers, numbers + middle, numbers + n);
    std::rotate(words, words + middle, words + n);
    if (!notes) return;
    for (auto& note : *notes) {
        if (note.first == from)
            note.first = to;
        else if (note.first >= first && note.first <= last)
            note.first += from < to ? -1 : 1;
    }
    // The moved note may now stand out of order, which the binary searches cannot bear.
    std::sort(notes->begin(), notes->end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
}

void levelrow::Flush() {
    for (int i = count - 1; i >= 0; --i)
        release(i);
    count = 0;
    if (notes) notes->clear();
}

void levelrow::del(measure* m) {
    // Which cells go is decided before any goes: a compact cell's measure is the one at its
    // position, and the analysis takes the measure out of its list only after this.
    std::vector<int> going;
    for (int i = 0; i < count; ++i) {
        std::uint32_t f = form(i);
        if (f == kObject ? object(i) && object(i)->owner == m : f != kEmpty && owner(i) == m)
            going.push_back(i);
    }
    // Going from the back, an erase does not shift the positions still to come: with 1 and 3
    // listed, 3 goes first and 1 still means the same cell.
    for (auto at = going.rbegin(); at != going.rend(); ++at)
        erase(*at);
}

// ---- cells without objects ----

void levelrow::addplain(measure* m) {
    if (m && m == owner(count)) {
        push(m->measpref(0), kPlain);
        return;
    }
    pushobject(makelevel(m, self));
}

void levelrow::addnew(measure* m) {
    if (!m->labelled) {
        addplain(m);
        return;
    }
    // A new label cell starts with the last label of the list, or the empty text when there are no
    // labels, and with the number 0, as makelabellevel gives it.
    int n = m->numlabels();
    const char16_t* text = n ? m->labels->str(n - 1) : nullptr;
    std::uint32_t id;
    if (m == owner(count) && pool().intern(text ? text : u"", id)) {
        push(0.0, kLabel | id << kLabelShift);
        return;
    }
    pushobject(makelabellevel(m, self, text));
}

void levelrow::setlabel(int position, measure* m, const char16_t* text) {
    if (position < 0 || position >= count) return;
    std::uint32_t id;
    if (m && m == owner(position) && pool().intern(text ? text : u"", id)) {
        // release leaves the number 0 and drops the entered flag and the comment, which is the
        // state of a new label level.
        release(position);
        tags[position] = kLabel | id << kLabelShift;
        return;
    }
    set(makelabellevel(m, self, text), position);
}

void levelrow::setplain(int position, measure* m, double v) {
    if (position < 0 || position >= count) return;
    if (m && m == owner(position)) {
        release(position);
        values[position] = v;
        tags[position] = kPlain;
        return;
    }
    level* l = makelevel(m, self);
    l->setlev(v);
    set(l, position);
}

void levelrow::setcomments(int position, const std::u16string& text) {
    if (position < 0 || position >= count) return;
    std::uint32_t f = form(position);
    if (f == kObject) {
        object(position)->comments = text;
    } else if (f != kEmpty && !text.empty()) {
        setcomment(position, text);
    } else if (f != kEmpty && (tags[position] & kComment)) {
        // release drops the note but also wipes number and tag, so both are saved and put back
        // without the comment bit.
        std::uint32_t keep = tags[position] & ~kComment;
        double number = values[position];
        release(position);
        values[position] = number;
        tags[position] = keep;
    }
}

void levelrow::setlabeltext(int position, const char16_t* text) {
    touch();
    if (position < 0 || position >= count) return;
    std::uint32_t f = form(position);
    std::uint32_t id;
    if (f == kLabel && pool().intern(text ? text : u"", id)) {
        // The mask keeps the bits below the label number, so form, entered flag and comment bit
        // survive. The cell's number is not adapted to the new label.
        tags[position] = (tags[position] & ((1u << kLabelShift) - 1)) | id << kLabelShift;
        return;
    }
    auto* ll = dynamic_cast<labellevel*>(f == kLabel ? materialize(position) : stored(position));
    if (ll) ll->label = text ? text : u"";
}

void levelrow::setnumber(int position, double v) {
    touch();
    if (position < 0 || position >= count) return;
    std::uint32_t f = form(position);
    if (f == kObject)
        object(position)->value->set(v);
    else if (f != kEmpty)
        values[position] = v;
}

void levelrow::xform(int position, double a, double b) {
    touch();
    if (position < 0 || position >= count) return;
    std::uint32_t f = form(position);
    if (f == kObject)
        object(position)->xform(a, b);
    else if (f != kEmpty)
        values[position] = a * values[position] + b;
}

void levelrow::addcopy(level* from, namedclass* o) {
    if (!from) {
        push(0.0, kEmpty);
        return;
    }
    double number;
    std::uint32_t tag;
    // Tested against count, the position the copy will get. The comment follows after the push,
    // since setcomment marks the tag of a cell that must exist.
    if (compactform(from, o, count, number, tag)) {
        push(number, tag);
        if (!from->comments.empty()) setcomment(count - 1, from->comments);
        return;
    }
    level* copy = from->dup();
    copy->owner = o;
    copy->alt = self;
    pushobject(copy);
}

void levelrow::addcopy(const levelrow& from, int position, namedclass* o) {
    std::uint32_t f = position >= 0 && position < from.count ? from.form(position) : kEmpty;
    if (f == kEmpty) {
        push(0.0, kEmpty);
        return;
    }
    if (f == kObject) {
        addcopy(from.object(position), o);
        return;
    }
    // The word can be copied because label numbers hold for the whole process, but o must be the
    // measure at both positions. The comment bit stays out until setcomment adds the note, and
    // kNoAlt goes, as the copy belongs to this row's alternative.
    if (o && o == owner(count) && o == from.owner(position)) {
        push(from.values[position], from.tags[position] & ~(kComment | kNoAlt));
        if (from.tags[position] & kComment) setcomment(count - 1, from.comments(position));
        return;
    }
    level* copy = from.makeobject(position);
    copy->owner = o;
    copy->alt = self;
    pushobject(copy);
}

void levelrow::addcopy(const levelrow& from, int position) {
    addcopy(from, position, from.ownerat(position));
}

namedclass* levelrow::ownerat(int position) const {
    if (position < 0 || position >= count) return nullptr;
    switch (form(position)) {
    case kObject:
        return object(position)->owner;
    case kEmpty:
        return nullptr;
    default:
        return owner(position);
    }
}

double levelrow::value(int position) const {
    if (position < 0 || position >= count) return 0.0;
    switch (form(position)) {
    case kObject:
        return object(position)->cv();
    case kEmpty:
        return 0.0;
    default:
        return values[position];
    }
}

void levelrow::setvalue(int position, double v, int respondent) {
    touch();
    if (position < 0 || position >= count) return;
    switch (form(position)) {
    case kObject: {
        level* l = object(position);
        // respondent matters to an object alone; a compact cell has a single number.
        l->value->set(v, respondent);
        l->entered = true;
        return;
    }
    case kEmpty:
        return;
    default:
        values[position] = v;
        tags[position] |= kEntered;
    }
}

bool levelrow::entered(int position) const {
    if (position < 0 || position >= count) return false;
    switch (form(position)) {
    case kObject:
        return object(position)->entered;
    case kEmpty:
        return false;
    default:
        return (tags[position] & kEntered) != 0;
    }
}

std::uint16_t levelrow::classid(int position) const {
    if (position < 0 || position >= count) return 0;
    switch (form(position)) {
    case kObject:
        return object(position)->isA();
    case kEmpty:
        return 0;
    case kLabel:
        return cid::labellevel;
    default:
        return cid::level;
    }
}

const std::u16string* levelrow::label(int position) const {
    if (position < 0 || position >= count) return nullptr;
    switch (form(position)) {
    case kLabel:
        return &pool().text(tags[position] >> kLabelShift);
    case kObject:
        if (auto* ll = dynamic_cast<labellevel*>(object(position))) return &ll->label;
        return nullptr;
    default:
        return nullptr;
    }
}

char16_t* levelrow::strlev(int position) const {
    if (position < 0 || position >= count) return nullptr;
    switch (form(position)) {
    case kObject:
        return object(position)->strlev();
    case kEmpty:
        return nullptr;
    case kLabel:
        return dupstr(pool().text(tags[position] >> kLabelShift).c_str());
    default:
        return level::strvalue(values[position]);
    }
}

void levelrow::claim(analysis& a) {
    touch();
    // When the alternative belongs to a, a compact cell's owner already follows from its position,
    // and clearing kNoAlt is all it takes. Otherwise the cell has no way to name its owner, so l
    // turns it into an object that can.
    bool implied = self && self->owner == &a;
    for (int i = 0; i < count; ++i) {
        std::uint32_t f = form(i);
        if (f == kEmpty) continue;
        if (f != kObject && implied) {
            tags[i] &= ~kNoAlt;
            continue;
        }
        level* cell = l(i);
        cell->alt = self;
        cell->owner = a.m(i);
    }
}

// ---- the file record ----

void levelrow::arrwrite(int mode, analysis* a) {
    iostr& s = a->writestream;
    // Mode 1 writes whole records, mode 3 a class id and the index -1, another mode the class id
    // alone. Compact cells are written field by field without becoming objects, so saving does not
    // make the row larger.
    s << cid::qzarray << count;
    for (int i = 0; i < count; ++i) {
        std::uint32_t f = form(i);
        if (f == kEmpty) {
            s << cid::Obj;
            if (mode == 3) s << std::int32_t(-1);
            continue;
        }
        if (f == kObject) {
            level* l = object(i);
            s << l->isA();
            if (mode == 1)
                l->write(a);
            else if (mode == 3)
                s << std::int32_t(-1);
            continue;
        }
        s << (f == kLabel ? cid::labellevel : cid::level);
        if (mode == 3) {
            s << std::int32_t(-1);
            continue;
        }
        if (mode != 1) continue;
        // As level::write and labellevel::write write them.
        s << cid::number << values[i];
        // The conditional makes a bool of the masked word, which picks the 1-byte form; the word
        // itself would go out as 4 bytes and displace the fields behind it.
        s << (tags[i] & kEntered ? true : false) << comments(i)
          << std::int32_t(f == kLabel ? 8 : 0);
        if (namedclass* o = owner(i))
            s << o->isA() << o->index;
        else
            s << cid::measure << std::int32_t(-1);
        if (f == kLabel) s << pool().text(tags[i] >> kLabelShift);
    }
}

void levelrow::arrread(int mode, analysis* a) {
    iostr& s = a->readstream;
    std::int32_t n = s.readint();
    // A damaged count must not allocate: the cells come one by one, and the stream fails when
    // they run out.
    if (n > 0) reserve(count + std::min<std::int32_t>(n, 4096));
    for (std::int32_t k = 0; k < n; ++k) {
        if (mode != 1) {
            QZObject* o = s.readobj(mode);
            if (!dynamic_cast<level*>(o)) {
                a->qzerror(u"Read wrong object type into array");
                // In mode 3 the object belongs to the analysis and is left alone; otherwise it was
                // made for this call.
                if (mode != 3) delete o;
                throw qzioerror();
            }
            add(static_cast<level*>(o));
            continue;
        }
        std::uint16_t id;
        s >> id;
        if (id == cid::level || id == cid::labellevel) {
            readcell(id, a);
            continue;
        }
        // As the stream's readobj makes any other object.
        std::unique_ptr<QZObject> made(::makeobject(id, s.owner));
        if (!made) throw qzioerror();
        made->read(s.owner);
        QZObject* o = made.release()->fixupgrp(s.owner ? s.owner->group : false);
        auto* l = dynamic_cast<level*>(o);
        if (!l) {
            a->qzerror(u"Read wrong object type into array");
            delete o;
            throw qzioerror();
        }
        add(l);
    }
}

// The record level::read and labellevel::read read, into a compact cell when it is a plain or
// label level of the measure at this position with a plain number; into the object those
// would have made otherwise.
void levelrow::readcell(std::uint16_t id, analysis* a) {
    iostr& s = a->readstream;
    number scratch;
    std::unique_ptr<number> made;
    if (a->filetype < 21) {
        s >> scratch.value;
    } else {
        // scratch takes a plain number without a heap block. A stored group number comes back as a
        // new object, which made then owns; in a single-user analysis that object is a plain
        // number, so the test below looks at its class and not just at whether there is one.
        number* got = s.readnum(&scratch);
        if (got != &scratch) made.reset(got);
    }
    bool entered = false;
    if (a->filetype >= 32) s >> entered;
    std::u16string text;
    if (a->filetype >= 24) s >> text;
    std::int32_t kind = s.readint();
    std::uint16_t ownerid;
    s >> ownerid;
    std::int32_t index = s.readint();
    namedclass* o = nullptr;
    if (index >= 0 && ownerid == cid::measure)
        o = a->m(index);
    else if (index >= 0 && ownerid == cid::goal)
        o = a->g(index);
    std::u16string labeltext;
    bool islabel = id == cid::labellevel;
    if (islabel) s >> labeltext;

    bool plainvalue = !made || plainnumber(made.get());
    double v = made ? made->value : scratch.value;
    std::uint32_t labelid = 0;
    // count is the position this cell will take. A record whose owner is another measure, a goal
    // or none, or whose kind differs from 0 or 8 for its class, fails here and becomes an object
    // that keeps those fields.
    if (plainvalue && o && o == owner(count) && kind == (islabel ? 8 : 0) &&
        (!islabel || pool().intern(labeltext, labelid))) {
        // No alternative is known while reading; kNoAlt makes the cell say so until claim clears
        // it.
        std::uint32_t tag = (islabel ? kLabel | labelid << kLabelShift : kPlain) | kNoAlt;
        if (entered) tag |= kEntered;
        push(v, tag);
        if (!text.empty()) setcomment(count - 1, text);
        return;
    }
    std::unique_ptr<level> l(islabel ? new labellevel() : new level());
    if (made && !plainvalue)
        l->setlev(made.release());
    else
        l->value->value = v;
    // Set after the value, because setlev on a label level that has no owner yet clears the label.
    if (islabel) static_cast<labellevel*>(l.get())->label = std::move(labeltext);
    l->entered = entered;
    l->comments = std::move(text);
    l->kind = kind;
    l->owner = o;
    l->alt = nullptr;
    add(l.release());
}
