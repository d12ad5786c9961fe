// suf and sufrng: the single-measure utility function, a piecewise curve over a measure's range.
#pragma once

#include <cmath>
#include <cstdint>

#include "model/core/QZObject.h"
#include "model/core/qzutil.h"
#include "model/core/typedarrs.h"

class alter;
class cutalt;
class measure;
class number;

// U(x) of a piece with the parameters a, b and c: a + b x when c = 0, else a + b e^(-c x), 1e99
// where -c x exceeds 500; a magnitude below 1e-10 gives 0. Inline: the ranking evaluates it for
// every alternative on every measure.
inline double pieceutility(double a, double b, double c, double x) {
    if (c == 0.0) return epschk(a + b * x);
    if (-c * x > 500.0) return 1e99;
    return epschk(a + b * std::exp(-c * x));
}

// The position of the piece for a level among n pieces (n > 0), whose ends lo(i) and hi(i)
// give: below the range low ... high the piece at the lower end of the range (the last with
// more is better, else the first), above it the one at the upper end, inside it the first
// piece that covers the level; -1 when none does (or the level is not a number).
template <class Lo, class Hi>
int pieceindex(double x, int n, double low, double high, bool more, Lo lo, Hi hi) {
    if (x < low) return more ? n - 1 : 0;
    if (x > high) return more ? 0 : n - 1;
    for (int i = 0; i < n; ++i)
        if (lo(i) <= x && x <= hi(i)) return i;
    return -1;
}

// One piece over [xlo, xhi]: U(x) = a + b x when c = 0, else a + b e^(-c x).
class sufrng : public QZObject {
public:
    // The straight piece through (x1, u1) and (x2, u2).
    sufrng(double x1, double x2, double u1, double u2);
    sufrng(const sufrng&) = delete;
    sufrng& operator=(const sufrng&) = delete;
    // Destroys both midpoint numbers.
    ~sufrng() override;

    std::uint16_t isA() const override;
    // xhi, xlo, midlev and midu (number records), a, b, c.
    void write(analysis* a) override;
    void read(analysis* a) override;

    // Maps every level x to p x + q, keeping each end's utility and the midpoint.
    virtual void xform(double p, double q);
    // U(xhi) - U(xlo) > 0.
    virtual bool incr();
    // A respondent-slot edit of both midpoint numbers (code 0: make them plain).
    virtual void setnum(int n, int op);

    // Makes the piece the straight line through the two points; plain midpoint numbers
    // halfway.
    void initrng(double x1, double x2, double u1, double u2);
    double u(double x) const { return pieceutility(a, b, c, x); }
    double invu(double y);
    // Fits a, b and c through the end utilities and the midpoint.
    void calcsuf();
    // Whether midlev, respectively midu, is a group number.
    bool grpl();
    bool grpu();
    // A deep copy with its own midpoint numbers.
    sufrng* dup();

    double xhi;
    double xlo;
    number* midlev; // owned
    number* midu;   // owned
    double a;
    double b;
    double c;
};

// The piece list runs from the most preferred end of the range (index 0) to the least.
class suf : public QZObject {
public:
    // One straight piece from utility 0 at the least to 1 at the most preferred level.
    explicit suf(measure* m);
    suf(const suf&) = delete;
    suf& operator=(const suf&) = delete;
    ~suf() override;

    std::uint16_t isA() const override;
    // int measure index, int status, u16 270, int count, per piece u16 267 and its record.
    void write(analysis* a) override;
    void read(analysis* a) override;

    virtual const char16_t* nameOf();
    // Back to the one straight piece, status 0.
    virtual void initsuf();
    // Gives the target this SUF's status and a deep copy of every piece.
    virtual void copy(suf* target);
    virtual suf* dup();
    // The piece for a level; outside the range the end piece on that side; null when none.
    virtual sufrng* rangein(double x);
    // Rescales the utilities to run from 0 to 1.
    virtual void renorm();
    virtual int setstat();
    virtual void xform(double p, double q);
    virtual bool monotonic();
    virtual void setnum(int n, int op);
    // Per-alternative data of the kinds; nothing here.
    virtual void addalt(alter* a);
    virtual void delalt(alter* a);
    virtual void pastealt(alter* a, cutalt* c);
    // Utility of a label; 0 here.
    virtual double u(const char16_t* label);
    // Utility of the alternative's level on the measure.
    virtual double u(alter* a);
    // Utility of a level; a missing piece is reported and the SUF re-initialised.
    virtual double u(double x);
    // Builds the pieces of the kinds; nothing here.
    virtual void calcranges();
    virtual double invu(double y);
    // Computation before weights are recomputed; nothing here.
    virtual void calcsuf();

    measure* meas;           // not owned
    sufrngarr ranges;        // owning
    std::int32_t status = 0; // 0 not assessed

protected:
    // The piece for a level; when there is none, reports "SUF range not found -
    // reinitializing", re-initialises the SUF (through initsuf) and looks again.
    sufrng* repairedrange(double x);
    // The position of the piece that answers the level of utility y (pieces present).
    int inversepiece(double y);
};

suf* makesuf(measure* m);
// Reads a measure index for a SUF record: the analysis' measure; a stored index of no measure
// raises the stream failure.
measure* storedmeasure(analysis* a);
sufrng* makesufrng(double x1, double x2, double u1, double u2);

// The utility of a portfolio's items on a measure by the preference set's combination kind
// for it (tradeset::measflags). Kind 0 sums the items' utilities; the other kinds combine the
// items' levels (6 product, 7 smallest, 8 largest, 9 sum, 10 1 - product of (1 - level),
// 11 mean) and take the SUF's utility of the result. Any other kind, or no SUF, gives 0; a
// result of magnitude below 1e-10 gives 0.
double portcombine(suf* s, int kind, const double* values, int n);
