// The analysis file: the whole analysis written as a file of the current type, and read back
// from files of every type from 8 on with the fix-ups and checks that make a consistent model
// (types 1 to 7 have a fixed layout of their own, oldanalysisfile.h).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/parse.h"
#include "base/replacefile.h"
#include "base/text.h"
#include "model/core/ViewPreference.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/dllfile.h"
#include "model/core/filerepair.h"
#include "model/core/formparts.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/oldanalysisfile.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/mavgrpinput.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

constexpr std::int32_t kCurrentType = 54;
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kSignatureSize = 13;
constexpr std::size_t kWideMarker = 13;
constexpr std::size_t kTypeText = 14;
// The first type with the sectioned layout.
constexpr std::int32_t kFirstSectionedType = 8;
// The longest texts the analysis keeps for its title and vocabulary.
constexpr std::size_t kMaxTitle = 255;
constexpr std::size_t kMaxWord = 20;

const char kSingleUser[] = "KVTPREFERENCE";
const char kGroup[] = "GRPPREFERENCE";

// A malformed file: the stream failure, which the reader reports as "IO Error".
[[noreturn]] void malformed() {
    throw qzioerror();
}

// ---- writing ----

bool isgroupfile(analysis& a) {
    for (int i = 0; i < a.numtradesets(); ++i)
        if (a.tset(i)->grpkind != 0) return true;
    return false;
}

void writeheader(analysis& a) {
    char header[kHeaderSize] = {};
    std::memcpy(header, isgroupfile(a) ? "GRPPREFERENCES54.0" : "KVTPREFERENCES54.0", 18);
    header[kWideMarker] = 'U';
    for (char c : header)
        a.writestream.writeCh(c);
}

// Sections 6 to 18.
void writesettings(analysis& a) {
    iostr& s = a.writestream;
    s << a.title;
    for (vocab w : {vocab::measure, vocab::goal, vocab::alternative, vocab::prefset, vocab::utility,
                    vocab::level, vocab::weight})
        s << a.word(w);
    s << a.uscalelow << a.uscalehigh << a.datafile << a.word(vocab::importance)
      << a.word(vocab::group);
    s << a.udecimals << a.simruns << a.simseed;
    s << a.msortkey << a.msortorder << a.asortkey << a.asortorder;
    s << a.comments;
    a.cursetidx = std::max(a.tsets.getindex(a.curtrades()), 0);
    s << a.cursetidx << a.matrixscalex << a.matrixscaley << a.hierbox;
}

// A group file always carries settings: the base record when the analysis has none.
void writegroupinput(analysis& a) {
    if (!isgroupfile(a)) return;
    mavgrpinput none;
    mavgrpinput* settings = a.grpsettings ? a.grpsettings : &none;
    a.writestream << settings->isA();
    settings->write(&a);
}

// Sections 26 to 30.
void writeoptions(analysis& a) {
    iostr& s = a.writestream;
    s << a.autobackup << a.backupmins << a.keepbackup;
    s << a.footset << a.foottitle << a.footother;
    s << a.othertext << a.word(vocab::portfolio) << a.word(vocab::frontier);
}

// Replaces the view preferences held for the application; the analysis owns them.
void setviewprefs(analysis& a, viewpreferencearr* prefs) {
    if (a.viewprefs) a.viewprefs->SetOwnsElements(true);
    delete a.viewprefs;
    a.viewprefs = prefs;
}

// Writes the whole file; true when every write and the flushes succeeded. Reports nothing.
// Unless the analysis is written as it stands, the alternatives are stored with their own
// levels and the group levels that stand in them while a group set is current with that set,
// and the view preferences handed over go once written.
bool writefile(analysis& a, std::FILE* f, bool asitstands = false) {
    a.writestream.file = f;
    formparts parts(a);
    tradeset* current = asitstands ? nullptr : a.curtrades();
    if (current) current->collectgrp(true);
    bool ok = true;
    for (int p = 0; p < formparts::count; ++p) {
        if (p == formparts::vertical) ok = std::fflush(f) == 0;
        parts.write(p);
        if (p == formparts::groupinput && current) current->allocgrp();
    }
    if (!asitstands) setviewprefs(a, nullptr);
    ok = std::fflush(f) == 0 && ok;
    a.writestream.file = nullptr;
    return ok && !std::ferror(f);
}

} // namespace

// ---- the form in parts ----

formparts::~formparts() {
    if (handed) handed->SetOwnsElements(true);
    delete handed;
}

qzarray* formparts::array(int part) {
    switch (part) {
    case measures:
        return &a.measures;
    case goals:
        return &a.goals;
    case alternatives:
        return &a.alts;
    case sets:
        return &a.tsets;
    case groups:
        return &a.groups;
    case scenarios:
        return &a.scenarios;
    case viewprefs:
        if (handover && !handedover) {
            handed = handover();
            handedover = true;
        }
        if (handover) return handed ? handed : &noprefs;
        return a.viewprefs ? a.viewprefs : &noprefs;
    case brainstorm:
        return &a.brainstorm;
    default:
        return nullptr;
    }
}

void formparts::write(int part) {
    if (qzarray* arr = array(part)) {
        arr->arrwrite(1, &a);
        return;
    }
    iostr& s = a.writestream;
    switch (part) {
    case header:
        writeheader(a);
        break;
    case members:
        a.members.arrwrite(3, &a);
        break;
    case settings:
        writesettings(a);
        break;
    case groupinput:
        writegroupinput(a);
        break;
    case layout:
        s << a.hierlevels << a.namedisplay;
        break;
    case scenario:
        s << a.curscen;
        break;
    case options:
        writeoptions(a);
        break;
    case vertical:
        s << a.vertical;
        break;
    default:
        break;
    }
}

void formparts::writehead(int part) {
    if (qzarray* arr = array(part)) arr->writehead(&a);
}

void formparts::writeelement(int part, int position) {
    if (qzarray* arr = array(part)) arr->writeelement(position, 1, &a);
}

namespace {

// ---- reading ----

// The settings the analysis file stores, kept aside while a file is read: a read that fails
// leaves the analysis with the settings it had before.
struct storedsettings {
    explicit storedsettings(const analysis& a)
        : simseed(a.simseed), simruns(a.simruns), title(a.title), othertext(a.othertext),
          datafile(a.datafile), msortkey(a.msortkey), asortkey(a.asortkey),
          msortorder(a.msortorder), asortorder(a.asortorder), matrixscalex(a.matrixscalex),
          matrixscaley(a.matrixscaley), hierbox(a.hierbox), comments(a.comments),
          hierlevels(a.hierlevels), footset(a.footset), foottitle(a.foottitle),
          footother(a.footother), vertical(a.vertical), autobackup(a.autobackup),
          backupmins(a.backupmins), keepbackup(a.keepbackup), cursetidx(a.cursetidx),
          uscalelow(a.uscalelow), uscalehigh(a.uscalehigh), udecimals(a.udecimals),
          wdecimals(a.wdecimals), namedisplay(a.namedisplay) {
        std::copy(std::begin(a.words), std::end(a.words), words);
    }

    void restore(analysis& a) const {
        a.simseed = simseed;
        a.simruns = simruns;
        a.title = title;
        a.othertext = othertext;
        a.datafile = datafile;
        a.msortkey = msortkey;
        a.asortkey = asortkey;
        a.msortorder = msortorder;
        a.asortorder = asortorder;
        a.matrixscalex = matrixscalex;
        a.matrixscaley = matrixscaley;
        a.hierbox = hierbox;
        a.comments = comments;
        a.hierlevels = hierlevels;
        a.footset = footset;
        a.foottitle = foottitle;
        a.footother = footother;
        a.vertical = vertical;
        a.autobackup = autobackup;
        a.backupmins = backupmins;
        a.keepbackup = keepbackup;
        a.cursetidx = cursetidx;
        a.uscalelow = uscalelow;
        a.uscalehigh = uscalehigh;
        a.udecimals = udecimals;
        a.wdecimals = wdecimals;
        a.namedisplay = namedisplay;
        std::copy(std::begin(words), std::end(words), a.words);
    }

    std::int32_t simseed, simruns;
    std::u16string title, othertext, datafile;
    std::int32_t msortkey, asortkey, msortorder, asortorder;
    float matrixscalex, matrixscaley;
    std::int32_t hierbox;
    std::u16string comments;
    std::int32_t hierlevels;
    bool footset, foottitle, footother, vertical, autobackup;
    std::int32_t backupmins;
    bool keepbackup;
    std::int32_t cursetidx;
    double uscalelow, uscalehigh;
    std::int32_t udecimals, wdecimals, namedisplay;
    std::u16string words[static_cast<int>(vocab::count)];
};

// Reads the body of a file of type 8 or later into an emptied analysis. Every reference the
// file gives is checked as it is resolved; what the sections leave inconsistent is repaired
// where one repair is sound (filerepair), and anything else raises the stream failure.
class filereader {
public:
    explicit filereader(analysis& an) : fix(an), a(an), s(an.readstream), type(an.filetype) {}

    void run() {
        a.measparents.flush();
        a.goalparents.flush();
        readarray(a.measures, 1);
        renumber(a.measures);
        readarray(a.goals, 1);
        renumber(a.goals);
        fix.hierarchy();
        readarray(a.alts, 1);
        renumber(a.alts);
        fix.levels();
        readarray(a.tsets, 1);
        a.readingset = nullptr;
        // Every analysis has a preference set (the last one cannot be deleted): a file that
        // holds none is damaged past any sound repair.
        if (a.numtradesets() == 0) throw qzioerror();
        renumber(a.tsets);
        for (int i = 0; i < a.numtradesets(); ++i)
            fix.set(a.tset(i));
        readarray(a.members, 3);
        fix.members();
        readsettings();
        a.readgrpinput();
        if (type >= 33) a.hierlevels = s.readint();
        if (type >= 34) a.namedisplay = s.readint();
        readportfolio();
        readviewprefs();
        readoptions();
        if (type >= 53)
            s >> a.vertical;
        else
            a.vertical = true;
    }

    // Brainstorming items read from the file, handed over once the whole file is read.
    namedarr brainstorm;
    bool hasbrainstorm = false;
    std::unique_ptr<viewpreferencearr> viewprefs;
    // What the reader repaired.
    filerepair fix;

private:
    void readarray(qzarray& arr, int mode) {
        std::uint16_t id;
        s >> id;
        arr.arrread(mode, &a);
    }

    // References in the file are positions: every object's index becomes its position.
    static void renumber(qzarray& arr) {
        for (int i = 0; i < arr.GetItemsInContainer(); ++i)
            static_cast<namedclass*>(arr.getobj(i))->index = i;
    }

    static std::u16string cut(std::u16string text, std::size_t n) {
        if (text.size() > n) text.resize(n);
        return text;
    }

    void readword(vocab w) { a.words[static_cast<int>(w)] = cut(s.readstring(), kMaxWord); }

    // Sections 6 to 18.
    void readsettings() {
        a.title = cut(s.readstring(), kMaxTitle);
        if (type >= 11) {
            for (vocab w : {vocab::measure, vocab::goal, vocab::alternative, vocab::prefset,
                            vocab::utility, vocab::level, vocab::weight})
                readword(w);
            s >> a.uscalelow >> a.uscalehigh;
        }
        if (type >= 14) a.datafile = cut(s.readstring(), kMaxTitle);
        if (type >= 16) readword(vocab::importance);
        if (type >= 41) readword(vocab::group);
        if (type >= 16) {
            a.udecimals = s.readint();
            a.wdecimals = std::max(2, a.udecimals);
            a.simruns = s.readint();
            a.simseed = s.readint();
            // A simulation needs at least one run.
            if (a.simruns <= 0) a.simruns = 100;
            a.msortkey = s.readint();
            a.msortorder = s.readint();
            a.asortkey = s.readint();
            a.asortorder = s.readint();
        }
        s >> a.comments;
        a.cursetidx = type >= 23 ? s.readint() : 0;
        if (a.cursetidx < 0 || a.cursetidx >= a.numtradesets()) a.cursetidx = 0;
        if (type >= 27) {
            s >> a.matrixscalex >> a.matrixscaley;
            if (type < kCurrentType) a.matrixscalex = a.matrixscaley = -1.0f;
        }
        if (type >= 28) a.hierbox = s.readint();
    }

    // Sections 22 to 24: groups and scenarios from type 36; at least one scenario then.
    void readportfolio() {
        if (type < 36) return;
        a.groups.flush();
        std::uint16_t id;
        s >> id;
        if (type <= 40) {
            altarrarr discarded;
            discarded.SetOwnsElements(true);
            discarded.arrread(3, &a);
        } else {
            a.groups.arrread(1, &a);
            renumber(a.groups);
            a.curscen = s.readint();
        }
        a.scenarios.flush();
        readarray(a.scenarios, 1);
        renumber(a.scenarios);
        if (a.scenarios.GetItemsInContainer() == 0) a.scenarios.add(new Scenario(0, &a));
        // A benefit member or set the file does not name is the scenario's default.
        for (int i = 0; i < a.scenarios.GetItemsInContainer(); ++i) {
            Scenario* sc = a.scen(i);
            if (!sc->benefitMember) sc->benefitMember = a.g(0);
            if (!sc->prefSet) sc->prefSet = a.tset(a.cursetidx);
        }
        a.curscen = 0;
    }

    void readviewprefs() {
        if (type < 39) return;
        viewprefs = std::make_unique<viewpreferencearr>();
        viewprefs->SetOwnsElements(true);
        readarray(*viewprefs, 1);
    }

    // Sections 26 to 31.
    void readoptions() {
        if (type >= 38) {
            s >> a.autobackup;
            a.backupmins = s.readint();
            s >> a.keepbackup;
            if (a.backupmins < 1 || a.backupmins > 60) a.backupmins = 5;
        } else {
            a.autobackup = true;
            a.backupmins = 5;
            a.keepbackup = true;
        }
        if (type >= 47) {
            s >> a.footset >> a.foottitle >> a.footother;
            a.othertext = cut(s.readstring(), kMaxTitle);
            readword(vocab::portfolio);
            readword(vocab::frontier);
        } else {
            a.footset = true;
            a.foottitle = a.footother = false;
            a.othertext.clear();
            a.words[static_cast<int>(vocab::portfolio)] = u"Portfolio";
            a.words[static_cast<int>(vocab::frontier)] = u"Efficient Frontier";
        }
        if (type >= 51) {
            hasbrainstorm = true;
            readarray(brainstorm, 1);
        }
    }

    analysis& a;
    iostr& s;
    std::int32_t type;
};

// Moves every item of one owning named array to the end of another.
void moveitems(namedarr& from, namedarr& to) {
    from.SetOwnsElements(false);
    for (int i = 0; i < from.GetItemsInContainer(); ++i)
        to.Add(from.getobj(i));
    from.Flush();
}

// A failed read is reported (unless the reader has said why already); the analysis starts
// over as a fresh one with the settings it had before the read.
void failedread(analysis& a, const storedsettings& kept, bool report = true) {
    a.readstream.file = nullptr;
    a.readingset = nullptr;
    a.grpread = false;
    a.measparents.flush();
    a.goalparents.flush();
    if (report) a.qzerror(qzioerror::text());
    kept.restore(a);
    setviewprefs(a, nullptr);
    a.initqz(true);
}

// The file type from the header's text: the decimal number at byte 14, truncated toward zero.
std::int32_t headertype(const unsigned char* header) {
    std::u16string text;
    for (std::size_t i = kTypeText; i < kHeaderSize && header[i] != 0; ++i)
        text.push_back(header[i]);
    double v = base::parseDouble(text);
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

} // namespace

// ---- group-input settings ----

void analysis::readgrpinput() {
    if (!grpread) return;
    std::uint16_t id;
    readstream >> id;
    std::unique_ptr<mavgrpinput> settings(makegrpinput(id));
    if (!settings) throw qzioerror();
    settings->read(this);
    delete grpsettings;
    grpsettings = settings.release();
    grpread = false;
}

void analysis::setgrpinput() {
    auto* settings = new (std::nothrow) mavfleetwood();
    if (!settings) return;
    delete grpsettings;
    grpsettings = settings;
}

void analysis::delgrpinput() {
    delete grpsettings;
    grpsettings = nullptr;
}

// ---- writing ----

// The failing call's error number is taken at once, before anything else can change it.
bool analysis::saveqz(std::FILE* f) {
    errno = 0;
    if (f && writefile(*this, f)) return true;
    int why = f ? errno : 0;
    qzerror(base::withreason(u"Couldn't write file", why).c_str());
    return false;
}

namespace {

// The bytes the write puts on a stream in memory; empty when memory runs out or the write
// fails. The analysis's writer gets its stream back after: a writer of the application's may
// be using it.
template <typename Write> std::string WrittenBytes(std::FILE*& stream, Write&& write) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* memory = ::open_memstream(&data, &size);
    if (!memory) return {};
    std::FILE* previous = stream;
    bool written = write(memory) && std::fflush(memory) == 0 && !std::ferror(memory);
    stream = previous;
    std::fclose(memory);
    std::string bytes = written ? std::string(data, size) : std::string();
    std::free(data);
    return bytes;
}

} // namespace

std::string analysis::currentform() {
    return WrittenBytes(writestream.file,
                        [this](std::FILE* memory) { return writefile(*this, memory, true); });
}

std::string analysis::recordof(QZObject& o) {
    return WrittenBytes(writestream.file, [this, &o](std::FILE* memory) {
        writestream.file = memory;
        o.write(this);
        return true;
    });
}

bool analysis::readrecord(QZObject& o, const std::string& record) {
    if (record.empty()) return false;
    std::FILE* memory = ::fmemopen(const_cast<char*>(record.data()), record.size(), "rb");
    if (!memory) return false;
    // The settings of a file being read are those of a file of the current type.
    std::FILE* previous = readstream.file;
    const std::int32_t type = filetype;
    const bool wide = widefile;
    readstream.file = memory;
    filetype = kCurrentType;
    widefile = true;
    bool whole = false;
    try {
        o.read(this);
        whole = std::fgetc(memory) == EOF;
    } catch (const qzioerror&) {
    } catch (const std::bad_alloc&) {
    }
    readingset = nullptr;
    readstream.file = previous;
    filetype = type;
    widefile = wide;
    std::fclose(memory);
    return whole;
}

bool analysis::saveqz(const char16_t* path) {
    std::u16string shown(path ? path : u"");
    errno = 0;
    base::replacefile out(shown);
    if (!out.file()) {
        int why = errno;
        qzerror(base::withreason(base::format(u"Couldn't open %s", shown), why).c_str());
        return false;
    }
    // Making the file leaves error numbers behind from its checks (a new file did not exist
    // yet): the reason given for a failed write is the write's own or none.
    errno = 0;
    if (!writefile(*this, out.file()) || !out.commit()) {
        int why = errno;
        qzerror(base::withreason(base::format(u"Couldn't write %s", shown), why).c_str());
        return false;
    }
    return true;
}

// ---- reading ----

void analysis::openreadfp(const char16_t* path, const char16_t* mode, int shflag) {
    closereadfp();
    readfp = _dllfsopen(path, mode, shflag);
}

void analysis::closereadfp() {
    if (readfp) std::fclose(readfp);
    readfp = nullptr;
}

char16_t* analysis::fgetstr(char16_t* buffer, std::size_t cap, std::FILE* f) {
    std::size_t n = 0;
    for (;;) {
        int lo = std::getc(f);
        int hi = std::getc(f);
        if (lo == EOF || hi == EOF) throw qzioerror();
        auto c = static_cast<char16_t>(lo | (hi << 8));
        if (c == 0) break;
        if (n + 1 < cap) buffer[n++] = c;
    }
    if (cap > 0) buffer[n] = 0;
    return buffer;
}

namespace {

enum class readresult { done, notours, failed };

// Reads the header and the body; a file without the signature is left open.
readresult readheaded(analysis& a, std::FILE* f) {
    a.clearreadrepairs();
    unsigned char header[kHeaderSize] = {};
    std::size_t got = f ? std::fread(header, 1, kHeaderSize, f) : 0;
    bool single = got >= kSignatureSize && std::memcmp(header, kSingleUser, kSignatureSize) == 0;
    bool group = got >= kSignatureSize && std::memcmp(header, kGroup, kSignatureSize) == 0;
    // A single-user file has no group-input settings: a flag left from an earlier read must
    // not make this one read a section it does not have.
    a.grpread = group;
    if (!single && !group) {
        a.qzerror(u"Not a Corvane File");
        return readresult::notours;
    }
    a.widefile = header[kWideMarker] == 'U';
    std::int32_t type = got == kHeaderSize ? headertype(header) : 0;
    a.flush();
    return a.readqz1(f, type) ? readresult::done : readresult::failed;
}

} // namespace

bool analysis::readqzfp(std::FILE* f) {
    readresult r = readheaded(*this, f);
    if (r == readresult::notours && f) {
        if (f == readfp) readfp = nullptr;
        std::fclose(f);
    }
    return r == readresult::done;
}

bool analysis::readqz(const char16_t* path) {
    std::u16string shown(path ? path : u"");
    std::string name = base::toUtf8(shown);
    std::FILE* f = name.empty() ? nullptr : std::fopen(name.c_str(), "rb");
    if (!f) {
        qzerror(base::format(u"Couldn't open %s", shown).c_str());
        return false;
    }
    readresult r = readheaded(*this, f);
    std::fclose(f);
    return r == readresult::done;
}

bool analysis::readqz1(std::FILE* f, int type) {
    readrepairs.clear();
    readstream.file = f;
    filetype = type;
    if (type > kCurrentType)
        qzerror(base::format(u"QZN file type %d is greater than this version's type of %d.  May "
                             u"cause read errors",
                             type, kCurrentType)
                    .c_str());
    storedsettings kept(*this);
    bool groupfile = grpread;
    try {
        if (type < 1 || !f) malformed();
        if (type < kFirstSectionedType) {
            // A file without preference sets is refused with its own message; a half-read
            // model without them would leave nothing to compute utilities with.
            if (!readoldfile(*this, f, type)) {
                failedread(*this, kept, false);
                return false;
            }
            setviewprefs(*this, nullptr);
        } else {
            filereader reader(*this);
            reader.run();
            // A group file keeps its group levels with the sets and the alternatives' own
            // levels in the alternatives. Read by a single user, every set is plain and the
            // current one shows the group's consensus levels in the alternatives.
            if (groupfile && !group)
                if (tradeset* t = tset(cursetidx)) t->placegrplevs();
            if (reader.hasbrainstorm) {
                brainstorm.flush();
                moveitems(reader.brainstorm, brainstorm);
            }
            setviewprefs(*this, reader.viewprefs.release());
            readrepairs = std::move(reader.fix.repairs);
        }
    } catch (const qzioerror&) {
        failedread(*this, kept);
        readrepairs.clear();
        return false;
    } catch (const std::bad_alloc&) {
        failedread(*this, kept);
        readrepairs.clear();
        return false;
    }
    readstream.file = nullptr;
    wtsstale = true;
    setcurgoal(0);
    setcuralt(0);
    setcurmeas(0);
    setcurtrades(cursetidx, false);
    modified = false;
    return true;
}
