#include "model/core/namedclass.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <vector>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/namedarr.h"
#include "model/core/namestyles.h"

namespace {

[[maybe_unused]] const bool registerednamedclass = registerfactory(
    cid::namedclass, [](analysis* a) -> QZObject* { return new (std::nothrow) namedclass(a); });

// Relaxed: a window compares the number on its own thread, which sees its own writes in
// order; the objects other threads make and copy (analyses copied for a summary) are none of
// the window's and only move the number on.
std::atomic<std::uint64_t> textsgen{0};

void textsmoved() {
    textsgen.fetch_add(1, std::memory_order_relaxed);
}

// Buffers for objects that belong to no analysis.
char16_t orphanbuf[3][analysisbase::bufsize];

bool isdigit16(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The decimal digits of a number plus one, without leading zeros ("007" gives "8").
std::u16string incremented(std::u16string_view digits) {
    std::size_t first = digits.find_first_not_of(u'0');
    std::u16string d(first == std::u16string_view::npos ? u"0" : digits.substr(first));
    int i = static_cast<int>(d.size()) - 1;
    for (; i >= 0 && d[i] == u'9'; --i)
        d[i] = u'0';
    if (i < 0)
        d.insert(d.begin(), u'1');
    else
        ++d[i];
    return d;
}

// The candidate that uname tries for a text already taken.
std::u16string nextcandidate(const std::u16string& text) {
    std::size_t end = text.size();
    std::size_t start = end;
    while (start > 0 && isdigit16(text[start - 1]))
        --start;
    if (start == end) return text + u"1";
    return text.substr(0, start) + incremented(std::u16string_view(text).substr(start));
}

// The texts uname walks through for a taken text: prefix + n for n counting up from first.
struct numberedtext {
    std::u16string prefix;
    std::uint64_t first;
};

// Up to 18 digits, so that sums stay far inside 64 bits.
constexpr std::size_t kMaxCountedDigits = 18;

// The walk of a taken text when it can be counted: a trailing number that is not too long
// and candidates that stay within the length limit even after `others` more steps.
std::optional<numberedtext> numbered(const std::u16string& text, std::size_t others) {
    std::size_t start = text.size();
    while (start > 0 && isdigit16(text[start - 1]))
        --start;
    numberedtext walk{text.substr(0, start), 1};
    if (start < text.size()) {
        std::u16string_view digits = std::u16string_view(text).substr(start);
        std::size_t nonzero = digits.find_first_not_of(u'0');
        digits = nonzero == std::u16string_view::npos ? u"" : digits.substr(nonzero);
        if (digits.size() > kMaxCountedDigits) return std::nullopt;
        std::uint64_t value = 0;
        for (char16_t c : digits)
            value = value * 10 + static_cast<std::uint64_t>(c - u'0');
        walk.first = value + 1;
    }
    std::size_t longest = walk.prefix.size() + numbertext(walk.first + others).size();
    if (longest > namedclass::maxname - 1) return std::nullopt;
    return walk;
}

// The analysis' file type, or the current one for an object without an analysis.
std::int32_t filetypeof(analysis* a) {
    return a ? a->filetype : 54;
}

} // namespace

namedclass::namedclass(analysis* a) : owner(a) {}

namedclass::textswitness::textswitness() {
    textsmoved();
}
namedclass::textswitness::textswitness(const textswitness&) {
    textsmoved();
}
namedclass::textswitness::~textswitness() {
    textsmoved();
}

std::uint64_t namedclass::textsgeneration() {
    return textsgen.load(std::memory_order_relaxed);
}

std::uint16_t namedclass::isA() const {
    return cid::namedclass;
}

const char16_t* namedclass::intobuffer(std::u16string_view text, int which) {
    char16_t* shared[] = {owner ? owner->namebuf : orphanbuf[0],
                          owner ? owner->longbuf : orphanbuf[1],
                          owner ? owner->unitbuf : orphanbuf[2]};
    char16_t* buf = shared[which];
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(analysisbase::bufsize - 1));
    std::copy_n(text.begin(), n, buf);
    buf[n] = 0;
    return buf;
}

std::u16string namedclass::displayname(int display, std::u16string_view name,
                                       std::u16string_view id) {
    switch (display) {
    case IDC_NAMES_BY_ID:
        return std::u16string(id);
    case IDC_NAMES_BY_ID_AND_NAME:
        if (id.empty()) return std::u16string(name);
        return std::u16string(id) + u" " + std::u16string(name);
    default: // by name, and any setting it does not know
        return std::u16string(name);
    }
}

const char16_t* namedclass::name() {
    int display = owner ? owner->namedisplay : IDC_NAMES_BY_NAME;
    return intobuffer(displayname(display, namestr_, idstr_), 0);
}

const char16_t* namedclass::getname() {
    return intobuffer(namestr_, 0);
}

const char16_t* namedclass::id() {
    return intobuffer(idstr_, 0);
}

const char16_t* namedclass::longname() {
    std::u16string text = name();
    text += u' ';
    text += nameext();
    return intobuffer(text, 1);
}

const char16_t* namedclass::nameext() {
    return owner ? owner->nameext(isA()) : u"";
}

void namedclass::setname(const char16_t* text) {
    if (text) settext(text, true);
}

void namedclass::setid(const char16_t* text) {
    if (text) settext(text, false);
}

void namedclass::setnamestr(std::u16string_view text) {
    namestr_ = text;
    textschanged();
}

void namedclass::setidstr(std::u16string_view text) {
    idstr_ = text;
    textschanged();
}

void namedclass::textschanged() {
    textsmoved();
    if (namedarr* arr = getnamarr()) arr->renamed(this);
}

namedclass& namedclass::operator=(const namedclass& other) {
    QZObject::operator=(other);
    index = other.index;
    xpos = other.xpos;
    ypos = other.ypos;
    unique = other.unique;
    comments = other.comments;
    owner = other.owner;
    fontheight = other.fontheight;
    fontface = other.fontface;
    fontweight = other.fontweight;
    fontitalic = other.fontitalic;
    namestr_ = other.namestr_;
    idstr_ = other.idstr_;
    lastupd = other.lastupd;
    textschanged();
    return *this;
}

void namedclass::setcomments(const char16_t* text) {
    if (text) comments = text;
}

void namedclass::setlastupd(const char16_t* text) {
    if (text) lastupd = text;
}

void namedclass::savename(const char16_t* text) {
    if (text && std::u16string_view(text).size() > maxname) comments = text;
    setname(text);
    uniquename();
}

void namedclass::uniquename() {
    uname(true);
    uname(false);
}

void namedclass::uname(bool isname) {
    if (unamebycount(isname)) return;
    for (;;) {
        namedarr* arr = getnamarr();
        if (!arr) return;
        const std::u16string& text = isname ? namestr_ : idstr_;
        if (!isname && text.empty()) return;
        if (!arr->holds(text, this, isname)) return;

        bool digit = !text.empty() && isdigit16(text.back());
        std::u16string candidate = nextcandidate(text);
        if (digit ? candidate.size() > maxname - 1 : text.size() > maxname - 1) {
            // No room for a longer text: try the next code in the last place instead.
            ++(isname ? namestr_ : idstr_).back();
            textschanged();
        } else {
            settext(candidate, isname);
        }
    }
}

bool namedclass::unamebycount(bool isname) {
    namedarr* arr = getnamarr();
    if (!arr) return true;
    const std::u16string& text = isname ? namestr_ : idstr_;
    if (!isname && text.empty()) return true;
    if (!arr->holds(text, this, isname)) return true;

    // Step by step the walk tries prefix + k for k = first, first + 1, ...; the answer is the
    // first k no other object holds, which the array finds at once.
    int n = arr->GetItemsInContainer();
    std::optional<numberedtext> walk = numbered(text, static_cast<std::size_t>(n));
    if (!walk) return false;
    // (The first free k is at most first + n, within the lengths numbered checked.)
    std::uint64_t k = arr->lowestfree(walk->prefix, walk->first, this, isname);
    settext(walk->prefix + numbertext(k), isname);
    return true;
}

std::vector<std::u16string> namedclass::uniquetexts(namedarr& arr, const std::u16string& text,
                                                    bool isname, int count) {
    std::vector<std::u16string> texts;
    if (count <= 0 || (!isname && text.empty())) return texts;
    const int n = arr.GetItemsInContainer();
    // The first keeps the text when nobody holds it; every later one then walks from it, as
    // its text is held by the first.
    if (!arr.holds(text, nullptr, isname)) texts.push_back(text);
    std::optional<numberedtext> walk =
        numbered(text, static_cast<std::size_t>(n) + static_cast<std::size_t>(count));
    if (!walk) return {};
    // Each walk takes the lowest number from first on that nobody holds: together they take
    // the free numbers in order, which lie below first + n + count.
    std::vector<bool> held(static_cast<std::size_t>(n) + static_cast<std::size_t>(count) + 1,
                           false);
    for (int i = 0; i < n; ++i) {
        namedclass* other = arr.nc(i);
        if (!other) continue;
        std::optional<std::uint64_t> k =
            numberafter(isname ? other->namestr_ : other->idstr_, walk->prefix);
        if (k && *k >= walk->first && *k - walk->first < held.size()) held[*k - walk->first] = true;
    }
    for (std::size_t k = 0; texts.size() < static_cast<std::size_t>(count) && k < held.size(); ++k)
        if (!held[k]) texts.push_back(walk->prefix + numbertext(walk->first + k));
    return texts;
}

void namedclass::settext(std::u16string_view text, bool isname) {
    // The whole text: one read from a file may hold a NUL, where a C string would end.
    if (text.empty()) return;
    if (isname)
        setnamestr(text.substr(0, maxname));
    else
        setidstr(text.substr(0, maxname));
}

void namedclass::copynamed(const namedclass& other, bool keepid) {
    owner = other.owner;
    index = other.index;
    unique = other.unique;
    settext(other.namestr_, true);
    uname(true);
    if (keepid) {
        settext(other.idstr_, false);
        uname(false);
    }
    comments = other.comments;
    xpos = other.xpos;
    ypos = other.ypos;
}

void namedclass::write(analysis* a) {
    iostr& s = a->writestream;
    s << index << namestr_ << idstr_ << comments << lastupd << fontface;
    s << fontheight << static_cast<std::int32_t>(fontitalic ? 1 : 0) << fontweight << xpos << ypos;
}

void namedclass::read(analysis* a) {
    iostr& s = a->readstream;
    std::int32_t type = filetypeof(a);
    s >> index >> namestr_ >> idstr_ >> comments;
    textschanged();
    if (type >= 14) s >> lastupd;
    if (type >= 35) {
        fontface = s.readstring().substr(0, maxfontface);
        fontheight = s.readint();
        fontitalic = s.readint() != 0;
        fontweight = s.readint();
    }
    if (type >= 51) s >> xpos >> ypos;
}

void namedclass::setcut(bool iscut, bool keepid) {
    if (!owner) return;
    owner->setclipboard(nullptr);
    owner->setunique();
    owner->setclipboard(newcut(iscut, keepid));
    owner->modified = true;
}
