// alter: an alternative, with one level on every measure of the analysis.
#pragma once

#include <string>
#include <vector>

#include "model/core/levelrow.h"
#include "model/core/namedclass.h"
#include "model/core/typedarrs.h"

class Scenario;
class cutmeas;
class goal;
class level;
class measure;
class member;
class qzsort;
class tradeset;

class alter : public namedclass {
public:
    // Named "NEW ALTERNATIVE", ID index + 1, both made unique; a default level on every
    // measure (the least preferred label on a labelled measure).
    alter(int index, analysis* a);
    // One that no list of the analysis holds, as a simulation's scratch alternative: the same
    // but for the search among the alternatives for a name and ID no other holds.
    struct unlisted {};
    alter(int index, analysis* a, unlisted);
    alter(const alter&) = delete;
    // The level a new alternative gets on a measure: the least preferred label on a labelled
    // measure, the default level otherwise.
    static level* newlevel(measure* m, alter* x);
    alter& operator=(const alter&) = delete;
    ~alter() override;

    std::uint16_t isA() const override;
    // The named record, the levels (whole), row height and the two texts and number.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // Names and IDs are unique among the analysis' alternatives.
    namedarr* getnamarr() override;
    // Puts a clipboard copy on the clipboard and deletes the alternative through the
    // analysis.
    void cut(bool keepid) override;
    // A clipboard copy (cutalt).
    QZObject* newcut(bool iscut, bool keepid) override;
    bool isAlt() override { return true; }

    // A measure's level (a label's position on a labelled measure, 1 when missing), a goal's
    // utility under the current set, a category's level; -1e99 for anything else.
    virtual double getlev(namedclass* x);
    // Replaces the level on a measure or category (ownership passes); nulls are ignored.
    virtual void setlevel(namedclass* x, level* l);
    // The level's text on a measure or category; a new text released with dllfree, null for
    // anything else.
    virtual char16_t* strlev(namedclass* x);
    // Sets the level on a measure or category; on a goal, moves every measure below it to the
    // level of that utility.
    virtual void setlev(namedclass* x, double v);

    // The level object on a measure or category; null otherwise. For a measure level kept
    // compactly the object is made now and kept (levelrow.h): the passes over every level
    // read it through the operations below instead, which make none.
    level* getlevel(namedclass* x);
    // What the level on a measure or category holds, read without making a level object:
    // its class id (0 when there is none), its current value (cv; 0 when none), whether it
    // was entered, its comment ("" when none).
    std::uint16_t levelclass(namedclass* x);
    double levelvalue(namedclass* x);
    bool levelentered(namedclass* x);
    const std::u16string& levelcomments(namedclass* x);
    // Asks the memory system for the levels ahead of a utility calculation. Only a hint:
    // nothing observable changes.
    void prefetchlevels() const;
    // Copies the named part with its ID, duplicates of src's levels and the texts.
    void copyalt(alter* src);

    // Keeping the levels in step with the measures.
    void add(measure* m);
    void dup(measure* src, measure* m);
    void del(measure* m);
    void del(goal* g) {}
    // Appends the level the cut measure saved for this alternative (a plain level when it
    // saved none), for the pasted measure m.
    void paste(cutmeas* cm, measure* m);

    // True when a level fails screening (bad label or outside the cutoffs).
    bool checkcut();
    // Replaces a level whose text is not among m's labels by the least preferred label.
    void chkLabel(measure* m);
    // True when any level under the member is uncertain.
    bool findprobs(member* m);
    // Fills results with the member's utility (util) or level in every run of a Monte Carlo
    // simulation over the uncertain levels under it, under t (null: the current set), in
    // ascending order. The draws are seeded with the analysis' seed, so the same seed gives
    // the same results; without uncertain levels every run records the same value.
    void simulate(member* m, bool util, tradeset* t);
    // The values simulate would put in results, in the same order, into values (replacing what
    // it held) with results left as they are: a caller that only reads the figures makes no
    // element object per run, and threads simulating side by side do not wait on the heap.
    void simulatevalues(member* m, bool util, tradeset* t, std::vector<double>& values);
    // The mean of results; -1e99 when there are none.
    double calcmean();
    // The sample standard deviation of results about the mean given (divided by n - 1, by 1
    // below two results); 0 when there are none.
    double calcstddev(double mean);
    // Null texts are ignored.
    void setChampionInd(const char16_t* text);
    void setChampionCo(const char16_t* text);
    // The sum of the levels on the measures of the scenario's budgets.
    double totalBudget(Scenario* s);
    // True when any portfolio group of the analysis holds the alternative.
    bool inAGroup(analysis* a);

    levelrow levels;           // one per measure, owning; kept compactly (levelrow.h)
    qzsort* results = nullptr; // the last simulation's values, ascending; owned
    float rowheight = -1.0f;   // -1: the default row height
    std::u16string championInd;
    std::u16string championCo;
    double altnumber = 100.0;
    bool groupflag = true; // counted by the portfolio groups' sums; not stored
};

alter* makealter(int index, analysis* a);

// The number of runs a simulation makes for a stored run count: at least 1, at most
// maxsimruns. A count read from a file goes through it.
constexpr std::int32_t maxsimruns = 100000;
std::int32_t clampsimruns(std::int32_t stored);

// calcmean and calcstddev over n values given as they are.
double simmean(const double* values, int n);
double simstddev(const double* values, int n, double mean);
