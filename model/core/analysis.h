// analysis: the container of one decision analysis and the library's contact with the
// application, which derives its own analysis from it to show messages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/core/analysisbase.h"
#include "model/core/hierboxes.h"
#include "model/core/sortkeys.h"
#include "model/core/typedarrs.h"
#include "model/core/typenumarr.h"

class alter;
class category;
class cutcat;
class cutgoal;
class cutmeas;
class goal;
class intarray;
class level;
class levelrow;
class mavgrpinput;
class measure;
class member;
class qzint;
class suf;
class trade;
class tradeset;
class viewpreferencearr;

// Owns the measures, goals, alternatives, preference sets, portfolio groups, scenarios,
// brainstorming items and the clipboard object, and keeps them in step: every add, copy and
// delete made through it reaches every alternative, measure, preference set, group and
// scenario that holds data for the object. It is not usable before initqz or a file read.
class analysis : public analysisbase {
public:
    explicit analysis(bool group = false);
    // Destroys every object it owns.
    ~analysis() override;

    std::uint16_t isA() const override;
    // The analysis is written and read by its file operations, never as a record.
    void write(analysis*) override {}
    void read(analysis*) override {}
    namedclass* refobj(std::uint16_t classid, std::int32_t index) override;
    member* refmember(std::uint16_t classid, std::int32_t index) override;

    // ---- hooks and operations the application may override (message and qzerror above) ----
    // Stores the index, makes that preference set current and, with recalc, recalculates it.
    virtual void setcurtrades(int index, bool recalc);
    // Appends the measure and gives every alternative a level and every set a SUF for it.
    virtual bool addmeas(measure* m);
    // Makes and adds count new measures under the parent, as count calls of makemeasure and
    // addmeas in a row would (the same names, IDs, levels and preference sets), in time that
    // grows with the analysis and count, not with their product: the names and IDs are found
    // in one pass over the members, and each set's unassessed MUF starts over once. The
    // measures in the order added.
    std::vector<measure*> addnewmeasures(goal* parent, int count);
    // A copy of the measure with its levels and SUFs, appended after the last measure.
    virtual measure* dupmeas(measure* m);
    // Refuses the last measure ("Can't delete last measure"); otherwise removes it everywhere.
    virtual bool delmeas(measure* m, bool flag);
    virtual bool addgoal(goal* g);
    // Refuses the last goal and the overall goal; otherwise removes it everywhere.
    virtual bool delgoal(goal* g, bool flag);
    // With flag, refuses the last alternative; otherwise removes it everywhere.
    virtual bool delalt(alter* a, bool flag);
    virtual bool addcat(category* c);
    virtual bool dupcat(category* c);
    virtual bool delcat(category* c, bool flag);
    // Refuses the last preference set; otherwise removes it from every scenario, then from the
    // sets.
    virtual bool deltset(tradeset* t, bool flag);
    // Asked when tradeoffs are redundant: the index of the tradeoff to delete. Here: sets
    // assessstate to -1 and returns 1.
    virtual int getdelname();
    // Derived results of the object may have to be reset (code 8 group sets, 14 recalc).
    virtual void chkreset(namedclass* o, int code) {}
    // A status-bar text for the application.
    virtual void updstatbar(const char16_t* text) {}
    // Every object is about to be freed (a start over, a file read): the application lets go
    // of what it shows. Not called by the destructor.
    virtual void beforeflush() {}
    // A new non-owning array of every uncertain level, alternatives' first, then categories'.
    virtual levarr* getplevs();
    // A null text is ignored.
    virtual void setcomments(const char16_t* text);

    // ---- group-input settings ----
    // Only while grpread is set: reads a stored class id and the settings record of the kind
    // it names (makegrpinput), which replaces the settings object; clears grpread.
    virtual void readgrpinput();
    // A new keypad base-station settings object (mavfleetwood) replaces the settings object.
    virtual void setgrpinput();
    // Deletes the settings object.
    virtual void delgrpinput();

    // ---- the analysis file ----
    // Writes the whole analysis as a file of the current type to the open file, which stays
    // open, and flushes it. The view preferences handed over in viewprefs are written and then
    // deleted. False, with a report, when any write or the flush fails.
    bool saveqz(std::FILE* f);
    // The analysis written as saveqz writes it, into memory, but as it stands: the group levels
    // that stand in the alternatives while a group set is current stay there, so that nothing
    // is moved and it may be taken at any time. Two forms are equal exactly when the analysis
    // holds the same values a file keeps. Empty when memory runs out.
    std::string currentform();
    // The record one stored object writes (its class id not included), as the analysis file
    // holds it; empty when memory runs out.
    std::string recordof(QZObject& o);
    // Reads a record recordof gave into the object, as the file reader reads a file of the
    // current type, its references found in the analysis as it stands now. True when the whole
    // record was read and nothing was left over; a failed read leaves the object as far as it
    // got, which only a throwaway object should risk.
    bool readrecord(QZObject& o, const std::string& record);
    // Writes a new file beside the path and renames it over the path only when every write,
    // the flush, the sync and the close succeeded, so a failure leaves the previous file as it
    // was. Reports "Couldn't open %s" when no file can be made there and "Couldn't write %s"
    // when writing fails, each followed by the system's reason when there is one ("Couldn't
    // write /a/b.qzn: the disk is full"); false then.
    bool saveqz(const char16_t* path);
    // Reads a whole analysis from the open file into this analysis. A file without the
    // signature is reported ("Not a Corvane File") and closed here (readfp is cleared when it
    // is that file); the caller must not close it again. A file that cannot be read is
    // reported ("IO Error"): the analysis then starts over as a fresh one (initqz with its
    // settings as they were before the read). True when the whole file was read.
    bool readqzfp(std::FILE* f);
    // Opens the path, reads it as readqzfp and closes it. "Couldn't open %s" when it cannot be
    // opened.
    bool readqz(const char16_t* path);
    // Reads the body of a file, the header already read: the fixed layout of types 1 to 7, the
    // sectioned one from type 8. Failures as readqzfp.
    bool readqz1(std::FILE* f, int type);
    // Opens the file (mode text and sharing flag as _dllfsopen) into readfp; null on failure.
    void openreadfp(const char16_t* path, const char16_t* mode, int shflag);
    void closereadfp();
    // Reads 2-byte characters up to and including a 0 into the buffer of cap characters
    // (cap >= 1), keeping the first cap - 1; raises the stream failure when the file ends
    // first. Returns the buffer.
    static char16_t* fgetstr(char16_t* buffer, std::size_t cap, std::FILE* f);
    // What the last read repaired in the file it read, one short description per repair;
    // empty when the file was read as stored or the read failed. Every read starts by
    // emptying it.
    const std::vector<std::u16string>& lastreadrepairs() const { return readrepairs; }
    void clearreadrepairs() { readrepairs.clear(); }

    // ---- accessors; null for an index out of range ----
    measure* m(int i) const;
    goal* g(int i) const;
    alter* a(int i) const;
    tradeset* tset(int i) const;
    member* mem(int i) const;
    Scenario* scen(int i) const;
    measure* curmeas();
    goal* curgoal();
    alter* curalt();
    tradeset* curtrades();
    // Make the object at the index current (an index out of range leaves the current one).
    void setcurmeas(int i);
    void setcurgoal(int i);
    void setcuralt(int i);
    void setcurmem(int i);
    void setcurtset(int i);
    // The selected respondent of the current preference set (0 without a set).
    int curind();
    int nummeas() const;
    int numgoals() const;
    int numalts() const;
    int numtradesets() const;
    int nummembers() const;
    // Measures whose labels are used as flags.
    int numflags();
    // Sum over the measures of 1 plus the number of categories.
    int numMeasAndCats();
    // Level comments longer than one character, over alternatives and categories.
    int countlevcoms();
    // The set's SUF for the measure; with a null set, getcursuf.
    suf* getsuf(tradeset* t, measure* m);
    // The current set's SUF for the measure; null without a current set or SUF.
    suf* getcursuf(measure* m);
    // The goal, measure, category or alternative with this unique number; null when none.
    namedclass* getunique(int number);

    // ---- life of the analysis ----
    // Starts over: with fresh, an overall goal, a measure, an alternative, a preference set
    // and a scenario; without, an overall goal and a preference set for a reader to fill.
    void initqz(bool fresh);
    // Empties alternatives, sets, members, goals, measures, clipboard, groups and scenarios,
    // after telling beforeflush.
    void flush();
    // Numbers goals, then each measure followed by its categories, then the alternatives.
    void setunique();
    // Recalculates every preference set, the current one last.
    void recalctrades();
    // After an alternative's level changed: every set whose SUFs follow the levels is
    // computed again.
    void levelsmoved();
    // A copy (copyalt) is given its source's category levels too.
    bool addalt(alter* a, alter* copyof = nullptr);
    bool addtset(tradeset* t);
    bool addtradeset(tradeset* t);
    // Replaces the clipboard object (the old one is deleted).
    void setclipboard(QZObject* o);

    // ---- pasting the clipboard copy (it stays on the clipboard for further pastes) ----
    // The clipboard's measure copy as a new last member of the goal, with its levels, SUFs,
    // categories and, once after a cut, its tradeoffs; null when the clipboard holds no
    // measure copy.
    measure* pastemeas(goal* parent);
    // The measure copy pasted under its parent; restore makes the new measure join the MUF
    // that holds it in every set, withtrades brings the copy's tradeoffs back.
    measure* pastemeas(cutmeas* c, bool withtrades, bool restore);
    // The clipboard's goal copy with its whole subtree as a new last member of the goal,
    // every set's MUFs of the subtree and its tradeoffs restored; null when the clipboard
    // holds no goal copy.
    goal* pastegoal(goal* parent);
    goal* pastegoal(cutgoal* c, bool withtrades, bool restore);
    // The clipboard's alternative as a new last alternative; null when it holds none.
    alter* pastealt();
    // The clipboard's category as a new last category of the measure; null when it holds none
    // or the measure has labels ("Measures with labels can't have categories").
    category* pastecat(measure* m);
    category* pastecat(cutcat* c);
    // A copy of the clipboard level at the position of the array, for the alternative and the
    // measure or category; a label level only on a measure with labels and a numeric one only
    // elsewhere ("Can't paste a label level here", "Can't paste a numeric level here").
    void pastelevel(levarr* arr, int position, alter* x, namedclass* target);
    void pastelevel(levelrow* row, int position, alter* x, namedclass* target);

    // ---- stored settings ----
    std::int32_t simseed = 10000;
    std::int32_t simruns = 100;
    std::u16string title = u"New Analysis"; // at most 255 characters
    std::u16string othertext;               // at most 255 characters
    std::u16string datafile;                // at most 255 characters
    std::int32_t msortkey = IDC_SORT_NAME;  // or by ID, rank or weight, nominal order
    std::int32_t asortkey = IDC_SORT_ROWS_NAME; // or by ID, rank, nominal order
    std::int32_t msortorder = IDC_SORT_ASCENDING;
    std::int32_t asortorder = IDC_SORT_ROWS_ASCENDING;
    float matrixscalex = -1.0f;
    float matrixscaley = -1.0f;
    std::int32_t hierbox = IDC_DESCRIBE_KIND;
    std::u16string comments;
    std::int32_t hierlevels = 2;
    std::int32_t curscen = -1; // -1: no current scenario
    // The view preferences handed over for the next save, or read by the last read; the
    // analysis owns the array and every preference in it until the application takes it.
    viewpreferencearr* viewprefs = nullptr;
    bool footset = true;
    bool foottitle = false;
    bool footother = false;
    bool vertical = true;
    bool autobackup = false;
    std::int32_t backupmins = 10;
    bool keepbackup = false;
    std::int32_t cursetidx = 0;

    // ---- working state ----
    bool wtsstale = true;           // the preference sets' weights must be recomputed
    bool modified = false;          // changed since read, saved or created
    bool grpread = false;           // a group file's header was read; its settings wait to be read
    // While set, deletions mark the weights stale without recomputing them: whoever deletes many
    // objects at once recomputes them (tradeset::calcws) when done.
    bool batchdeletes = false;
    std::u16string fullpath;        // at most 256 characters; set by the application
    std::u16string filename;        // at most 256 characters; set by the application
    std::int32_t assessstate = 0;   // exchanged between the application's windows
    QZObject* clipboard = nullptr;  // owned
    tradeset* readingset = nullptr; // the preference set whose record is being read
    typenumarr measparents;         // parent references collected while reading; owning
    typenumarr goalparents;
    mavgrpinput* grpsettings = nullptr; // group-input settings (or the application's device); owned
    std::FILE* readfp = nullptr;        // opened by openreadfp, closed by closereadfp

    // The tradeoff cursor of the assessment windows and the tradeoff adjustment.
    bool curside1 = true; // the selected side is side 1
    bool curaltA = true;  // the selected alternative is A
    member* curmember = nullptr;
    double curuA = 0.0;
    double curuB = 0.0;
    double curu = 0.0;
    double curstartu = 0.0;
    // The tradeoff-chain walk of the tradeoff summary.
    qzint* chainvisited = nullptr;
    std::int32_t chaindepth = 0;
    std::int32_t chainmaxdepth = 0;
    intarray* chainmatrix = nullptr;
    qzint* chaincount = nullptr;
    qzint* chainparent = nullptr;
    qzint* chainheight = nullptr;
    // Tradeoffs found by the link searches; not owning. Whoever stores a list here owns the
    // array object itself and releases it.
    tradearr* linktrades = nullptr;
    // Set by a preference set's tradeoff collection: MUFs not fully assessed by tradeoffs list
    // implied ones.
    bool impliedtrades = false;
    // The application's own bookkeeping; initqz clears appint1 and appbool1.
    std::int32_t appint1 = 0;
    std::int32_t appint2 = 0;
    bool appbool1 = false;
    bool appbool2 = false;

    // ---- the model ----
    measarr measures;
    goalarr goals; // index 0 is the overall goal
    tsetarr tsets;
    memberarr members; // goals and measures; owns nothing
    altarr alts;
    namedarr brainstorm; // free items of the brainstorming window
    grouparr groups;
    scenarioarr scenarios;

private:
    std::vector<std::u16string> readrepairs;
};
