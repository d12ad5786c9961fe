// measure: a leaf of the goals hierarchy, on which every alternative has a level.
#pragma once

#include <vector>

#include <cstdint>

#include "model/core/member.h"
#include "model/core/qzint.h"
#include "model/core/typedarrs.h"

class category;
class level;
class portfolio;
class strvect;

// Its scale is numeric (range ends and a preference direction) or an ordered label list, the
// first label most preferred (levels 1 ... n, less is better). The set's SUF for the measure
// turns levels into utilities.
class measure : public member {
public:
    // Named "NEW MEASURE", default ID, units "new units", range 0 to 1, more is better.
    measure(int index, analysis* a, goal* parent);
    ~measure() override;
    measure(const measure&) = delete;
    measure& operator=(const measure&) = delete;

    std::uint16_t isA() const override;
    void write(analysis* a) override;
    // Reads the parent reference into the analysis' pending measure parents, and the fields
    // older files store in their own forms (one cutoff up to type 12, a 16-bit preference
    // direction up to type 25, an int label flag up to type 24, no column width before 27 and
    // no label flags before 50).
    void read(analysis* a) override;
    // The status of the current set's SUF for the measure.
    int getstatus() override;
    // Puts a clipboard copy on the analysis' clipboard, then destroy.
    void cut(bool keepid) override;
    // A clipboard copy (cutmeas), marked as cut when cutting.
    QZObject* newcut(bool iscut, bool keepid) override;
    // The analysis' measure deletion.
    bool destroy() override;
    bool isMeas() override { return true; }

    using member::u;
    // The SUF's utility of a level; 1 when the set has no SUF for the measure.
    double u(double x, tradeset* t) override;
    // ualt for an alternative, uport for a portfolio, 0 for anything else.
    double u(namedclass* item, tradeset* t, Scenario* s) override;
    double pu(namedclass* item, tradeset* t, Scenario* s) override;
    // 0 when the range ends are equal; the SUF's inverse; y itself without a SUF.
    double invu(double y, tradeset* t) override;
    double grpu(member* m, double x, tradeset* t) override;
    bool isunder(member* m, bool grouped, tradeset* t) override;
    double measpref(int kind) override;
    char16_t* upref(int kind, tradeset* t) override;
    char16_t* strpref(int kind) override;
    double measpct(double x) override;
    bool monotonic(tradeset* t) override;
    char16_t* strfor(double x) override;

    // Utility of a label: 0 without labels, 1 without a SUF.
    double u(const char16_t* label, tradeset* t);
    // Utility of a level object's current value.
    double u(level* l, tradeset* t);
    // The SUF's utility of the alternative (0 without a SUF; below 1e-10 gives 0).
    double ualt(alter* a, tradeset* t);
    // The portfolio's utility: its selected candidates combined by the set's portfolio kind
    // for the measure (suf.h, portcombine) from their utilities (kind 0; a variant's times its
    // benefit factor) or their alternatives' levels. 0 without a SUF.
    double uport(portfolio* p, tradeset* t, Scenario* s);
    // uport of each portfolio of one analysis and scenario (0 for a null one): each candidate's
    // term is worked out once for them all.
    std::vector<double> uports(const std::vector<portfolio*>& list, tradeset* t, Scenario* s);

    // A new measure after the last one with the same parent, copied from this one, with
    // copies of the categories (each then made unique).
    measure* dup(bool keepid);
    // Copies the member part, range, direction, settings, cutoffs, labels, flags and the
    // last-update text; not the categories.
    void copymeas(const measure& src, bool keepid);

    // i + 1 for a labelled measure, else alternative i's level.
    double rnglev(int i);
    // True when either cutoff is set (1e99 and -1e99 stand for none).
    bool hascut() const;
    // True when the value is above the upper or below the lower cutoff.
    bool overcut(double v);
    // True when the measure is labelled and the text is not one of its labels.
    bool badlabel(const char16_t* text);
    int numlabels();
    int numcats();
    // The most (best) or least preferred end of the alternatives' uncertain levels.
    double probRange(bool best);

    // Takes copies of the texts as the label list (empty for null); labelled, less is better.
    void setlabels(strvect* list);
    // Makes the measure labelled with "High", "Medium", "Low".
    void addLabels(analysis* a);
    // Makes the measure numeric again.
    void delLabels(analysis* a);
    // Changes the labels, carrying utilities and alternatives' labels over.
    void updLabels(analysis* a, strvect* list, bool replace);
    // Gives every alternative the default level on the measure.
    void initAlts();
    // Deletes every category.
    void initcats();
    // Every alternative's level as the multiplier-weighted sum of its category levels.
    void calccats();
    void calccats(alter* x); // the one alternative's level
    double catsum(int j);    // the categories' sum for the alternative at j
    // Appends the category with the ID "<measure ID>.<n>", made unique.
    void addcat(category* c);

    std::int32_t measopt = 0; // the application's setting; copied and stored
    double uppercut = 1e99;   // 1e99: none
    double lowercut = -1e99;  // -1e99: none
    bool labelled = false;
    std::int8_t flagmode = 0;  // 0 labels not flags, 1 flags, 2 flags not shown
    catarr categories;         // owning
    strvect* labels = nullptr; // owned; present only when labelled
    qzint flagcolors;          // one RGB colour per label while labels are flags
    float colwidth = -1.0f;    // not above 0: the default width

private:
    // The SUF of the set (the current one for null, which t becomes) and its portfolio kind.
    suf* portsuf(tradeset*& t, int& kind);
    // A selected candidate's term of uport; false for an item that adds none.
    bool portterm(namedclass* item, int kind, tradeset* set, double& term);
    void readcutoffs(analysis* a);
    void readflags(analysis* a);
};

// A new measure on the library's heap; null when memory runs out.
measure* makemeasure(int index, analysis* a, goal* parent);
