// tradeset: a preference set, with a SUF per measure, MUFs for the goals and the tradeoffs.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/namedclass.h"
#include "model/core/nvect.h"
#include "model/core/qzint.h"
#include "model/core/typedarrs.h"
#include "model/prefs/grpNumInfo.h"

class alter;
class category;
class cutalt;
class cutcat;
class cutgoal;
class cutmeas;
class goal;
class measure;
class member;
class muf;
class suf;
class trade;

class tradeset : public namedclass {
public:
    // Named "NEW PREF. SET", index n, ID n + 1; an additive MUF for the overall goal; a SUF,
    // category values of 1 and measure flag 0 for every measure.
    tradeset(int n, analysis* a);
    // An empty set (no MUFs, SUFs or flags) for the file reader to fill.
    explicit tradeset(analysis* a);
    tradeset(const tradeset&) = delete;
    tradeset& operator=(const tradeset&) = delete;
    ~tradeset() override;

    std::uint16_t isA() const override;
    void write(analysis* a) override;
    void read(analysis* a) override;
    // Names are unique among the analysis' preference sets.
    namedarr* getnamarr() override;

    // A new set after the last one, copied from this one, with a unique name.
    virtual tradeset* dupts();
    // A respondent-list change passed to everything in the set.
    virtual void setnum(int slot, int code);
    // Appends "-" and the current respondent's name to a status text; nothing for a plain set.
    virtual void addcurname(std::u16string& text) {}
    // Shows the current respondent's answers everywhere in the set and, with show, names the
    // set and respondent in the status bar; nothing for a plain set.
    virtual void setcurmem(bool show) {}
    virtual int grpsize() { return 0; }
    virtual const char16_t* grpTyp() { return u"Non-Group"; }

    // A deep copy of the other set's contents; name, index and grpkind stay.
    void copyts(tradeset* src);

    // Group levels: the alternatives' levels whose numbers are group numbers stand in the
    // alternatives while the set is current and are kept in grplevs otherwise.
    // Replaces grplevs by copies of every group level of every alternative.
    void savgrplevs();
    // In a group analysis: selects the current respondent and puts the saved group levels into
    // the alternatives, keeping the plain levels they displace in ownlevs.
    void allocgrp();
    // For a group set whose levels stand in the alternatives: saves them and puts the
    // displaced plain levels back (emptying ownlevs with flag).
    void collectgrp(bool flag);
    // Appends a record for every saved group level, after saving them afresh.
    void collectAllGrp(grpinfolist& records);
    // Puts copies of the saved group levels into their alternatives without keeping what they
    // displace: a group file read into a single-user analysis shows the consensus this way.
    void placegrplevs();

    // Keeping in step with the analysis. A measure joins the MUF that holds it, which starts
    // over when unassessed; measures added many at once (startover false) leave that to one
    // startover after the last.
    void add(measure* m) { add(m, true); }
    void add(measure* m, bool startover);
    // Starts the unassessed MUF that holds the member over, with all its members now.
    void startover(member* m);
    void dup(measure* m, measure* copy);
    void del(measure* m);
    void add(goal* g);
    void del(goal* g);
    void add(alter* a);
    void del(alter* a);
    void add(category* c);
    void dup(category* c);
    void del(category* c);
    // Pasting: the SUF, measure flag and category values the cut measure saved for this set
    // (a default SUF when it saved none), with restore joining the MUF that holds the measure.
    // With withtrades the saved tradeoffs of this set come back: every one after a cut, only
    // those between members of the copy after a copy (so the copy is never traded twice).
    void paste(cutmeas* c, measure* m, bool withtrades, bool restore);
    // The MUF flags and MUFs of the pasted goal's whole subtree as the copy saved them for
    // this set; restore joins the goal to the MUF that holds it, withtrades as above.
    void paste(cutgoal* c, goal* g, bool withtrades, bool restore);
    void paste(alter* a, cutalt* c);
    // The category's saved multiplier for this set (1 when it saved none).
    void paste(cutcat* c);
    // Appends a copy of a clipboard MUF whose goal is the pasted goal: members, weights,
    // assessments and interaction term follow the pasted objects. A MUF whose members cannot
    // all be found again is replaced by a fresh one of its kind.
    void pastemuf(muf* m);
    // After an old file's sets are read: each tradeoff's goal, and every own MUF's members
    // from the hierarchy, each with weight 0.
    void setup();

    // Index in mufs of the MUF that holds the member; -1 for the overall goal, and with flag
    // for a goal without its own MUF.
    int inmuf(member* m, bool flag);
    // True when the goal has a MUF of its own in this set (its MUF flag).
    bool hasmuf(goal* g) const;
    void addmuffor(goal* g);
    // Refuses the overall goal ("Overall goal must have a MUF").
    void delmuffor(goal* g);
    // Replaces the MUF by a fresh one of its kind at the same place.
    void mufinit(muf* m);
    // A new SUF of the set's default kind for the measure.
    suf* defaultsuf(measure* m);

    // Recomputes every weight when the analysis marks them stale.
    void calcws();
    void recalc();
    // Every uncertain level's certainty equivalent under this set: the categories' levels
    // (calccatce), then the alternatives'.
    void calcce();
    void calccatce();

    // The tradeoff list.
    void collecttrades(bool implied);
    void alloctrades();
    // The tradeoff the current weights imply between two members; the caller owns it.
    trade* calctrade(member* p, member* q);
    trade* findtrade(member* p, member* q);
    // A measure that represents the goal in tradeoffs.
    measure* trdmeas(goal* g);
    // 1 when a chain of tradeoffs of the list other than x (or the hierarchy) links p and q;
    // the chain's tradeoffs, the one nearest q first, are appended to the analysis' linking
    // tradeoffs when it holds a list.
    int linkmeas(member* p, member* q, trade* x);
    // The recursive step of linkmeas; visited is indexed by position in the analysis' member
    // list (the last slot stands for a member outside it).
    int linkmeas1(member* p, member* q, trade* x, qzint* visited);
    // Orders the list so that every tradeoff reachable from an earlier one of its MUF through
    // a shared member comes after it.
    void sorttrades();
    // Exchanges the whole contents of the two tradeoffs; each object keeps its place.
    void swaptrade(trade* a, trade* b);
    // Gives t's contents to the first tradeoff of the list with the same goal, then sorts;
    // returns the position that now holds t's contents (-1 when the list holds neither).
    int makefirst(trade* t);
    // Depth-first walk of the chain of tradeoffs from the measure, filling the analysis'
    // chain work fields (which the caller clears first; without them nothing is done).
    void cntchn(measure* s);
    // A hypothetical alternative (index -1, not in the analysis) with plain levels, each
    // measure at the level of its MUF goal's assumed utility under this set. The caller owns
    // it.
    alter* hypoalt();

    std::int32_t nonadd = 0;
    qzint mufflags;     // per goal: 1 when the goal has its own MUF; entry 0 always 1
    qzint measflags;    // per measure: the portfolio combination kind
    sufarr sufs;        // one per measure; owning
    mufarr mufs;        // the first is the overall goal's; owning
    tradearr settrades; // working copies of the MUFs' tradeoffs; owning
    narray catvals;     // per measure one value per category
    std::int32_t sufkind = 0;
    std::int32_t spare = 0;
    std::int32_t grpkind = 0; // 0 plain, 1 named group, 2 anonymous group
    std::int32_t curmem = 0;
    levarr grplevs; // owning
    levarr ownlevs; // owning
    bool grpalloc = false;
    bool busy = false;

private:
    void ownall();
    // Re-creates the saved tradeoffs of this set in the tradeoff list.
    void pastetrades(tradearr& saved, bool wascut, bool measureform);
    // The position in mufs of the goal's MUF; -1 when there is none.
    int mufindex(goal* g);
    // Replaces every MUF that checkneg marked invalid by a fresh one of its kind.
    void replaceinvalid();
    // A measure joins the MUF that will hold it; an unassessed MUF is re-initialised (with
    // startover).
    void joinmuf(member* m, bool startover = true);
};

tradeset* maketradeset(int n, analysis* a);
