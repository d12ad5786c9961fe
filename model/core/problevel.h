// The uncertain levels: uniform, discrete, piecewise-linear cumulative, normal, three-point and
// triangular distributions of an alternative's level on a measure or a category.
#pragma once

#include <cstdint>

#include "model/core/level.h"

// Each kind samples by inversion (invp), keeps its certainty equivalent under a preference set
// in the level's number (calcce) and changes units with its parameters (xform). The kinds store
// what they are given; the probability dialogs check the parameters before they keep a level.
// Computations never read past the fixed capacity, whatever a count holds.

class unif : public level {
public:
    // Kind 1 only; for the file reader.
    unif();
    // Entered; low and high the measure's range ends (0 and 0 for a category).
    unif(namedclass* owner, alter* alt);
    ~unif() override;

    std::uint16_t isA() const override;
    // The level record, then high and low.
    void write(analysis* a) override;
    void read(analysis* a) override;
    level* dup() override;
    bool isprob() override { return true; }
    void calcce(tradeset* t) override;
    double invp(double p) override;
    void xform(double a, double b) override;

    double low = 0.0;
    double high = 0.0;

protected:
    unif(const unif& other) = default;
};

// Outcome i has probability probs[i] and level values[i], for i below count.
class disc : public level {
public:
    static constexpr int capacity = 10;

    disc();
    // Entered; two outcomes of probability 0.5 at the measure's range ends (0 for a
    // category).
    disc(namedclass* owner, alter* alt);
    ~disc() override;

    std::uint16_t isA() const override;
    // The level record, count, all 10 probabilities and all 10 values. A stored count
    // outside 1 ... 10 is clamped into it.
    void write(analysis* a) override;
    void read(analysis* a) override;
    level* dup() override;
    bool isprob() override { return true; }
    void calcce(tradeset* t) override;
    // The level of the first outcome at which the running probability reaches p; the last
    // outcome when none does.
    double invp(double p) override;
    void xform(double a, double b) override;

    // count clamped to 1 ... 10: the outcomes that take part in computations.
    int outcomes() const;

    std::int32_t count = 0;
    double probs[capacity] = {};
    double values[capacity] = {};

protected:
    disc(const disc& other) = default;
};

// Point i says the level is at most values[i] with probability cumprobs[i].
class plc : public level {
public:
    static constexpr int capacity = 10;

    plc();
    // Entered; the points (0, rangelow) and (1, rangehigh) of the measure (values 0 for a
    // category).
    plc(namedclass* owner, alter* alt);
    ~plc() override;

    std::uint16_t isA() const override;
    // The level record, count, all 10 cumulative probabilities and all 10 values. A stored
    // count outside 2 ... 10 is clamped into it.
    void write(analysis* a) override;
    void read(analysis* a) override;
    level* dup() override;
    bool isprob() override { return true; }
    void calcce(tradeset* t) override;
    // Linear interpolation in the first segment whose end reaches p; the last segment is
    // extended beyond its end. A segment without probability (both ends at the same
    // cumulative probability) answers its lower value up to that probability and its upper
    // value above it.
    double invp(double p) override;
    void xform(double a, double b) override;

    // count clamped to 2 ... 10: the points that take part in computations.
    int points() const;

    std::int32_t count = 0;
    double cumprobs[capacity] = {};
    double values[capacity] = {};

protected:
    plc(const plc& other) = default;
};

class norm : public level {
public:
    norm();
    // Entered; the mean halfway along the measure's range (0 for a category), deviation 0.
    norm(namedclass* owner, alter* alt);
    ~norm() override;

    std::uint16_t isA() const override;
    // The level record, mean and deviation.
    void write(analysis* a) override;
    void read(analysis* a) override;
    level* dup() override;
    bool isprob() override { return true; }
    void calcce(tradeset* t) override;
    // The level exceeded with probability p, by a rational approximation of the normal
    // quantile; p is kept at least 0.0001 away from 0 and 1, so every answer lies within
    // 3.7191 deviations of the mean.
    double invp(double p) override;
    void xform(double a, double b) override;
    // mean + 1.6452 deviations for the upper end, mean - 1.6452 deviations for the lower.
    double probRange(bool high) override;

    double mean = 0.0;
    double stddev = 0.0;

protected:
    norm(const norm& other) = default;
};

// low, mid and high with the probabilities 0.185, 0.63 and 0.185.
class threept : public level {
public:
    threept();
    // Entered; the measure's range ends and the middle between them (all 0 for a category).
    threept(namedclass* owner, alter* alt);
    ~threept() override;

    std::uint16_t isA() const override;
    // The level record, low, high and mid.
    void write(analysis* a) override;
    void read(analysis* a) override;
    level* dup() override;
    bool isprob() override { return true; }
    void calcce(tradeset* t) override;
    double invp(double p) override;
    void xform(double a, double b) override;

    double low = 0.0;
    double high = 0.0;
    double mid = 0.0;

protected:
    threept(const threept& other);
};

class Triangle : public level {
public:
    Triangle();
    // Entered; the measure's range ends with the mode halfway (all 0 for a category).
    Triangle(namedclass* owner, alter* alt);
    ~Triangle() override;

    std::uint16_t isA() const override;
    // The level record, low, high and mode.
    void write(analysis* a) override;
    void read(analysis* a) override;
    level* dup() override;
    bool isprob() override { return true; }
    void calcce(tradeset* t) override;
    // A triangle without width (low = high) answers low.
    double invp(double p) override;
    void xform(double a, double b) override;

    double low = 0.0;
    double high = 0.0;
    double mode = 0.0;

protected:
    Triangle(const Triangle& other);
};

// New levels of the kinds on the library's heap; null when memory runs out.
unif* makeunif(namedclass* owner, alter* alt);
disc* makedisc(namedclass* owner, alter* alt);
plc* makeplc(namedclass* owner, alter* alt);
norm* makenorm(namedclass* owner, alter* alt);
threept* makethreept(namedclass* owner, alter* alt);
Triangle* makeTriangle(namedclass* owner, alter* alt);

// The level's invp of each of n draws given by their generator integers (drawfraction),
// out[i] = l->invp(drawfraction(draws[i])) to the last bit: for the kinds above in one loop
// each, without a call per draw; a normal level's deviates come from a table of every draw.
// Where the caller keeps the draws' standard normal deviates (deviates[i] =
// normaldeviates()[draws[i]]), a normal level reads them from there instead of the table.
void invpcolumn(level* l, const std::uint16_t* draws, double* out, int n,
                const double* deviates = nullptr);
// The standard normal deviate a normal level takes for each generator integer k
// (drawfraction(k)): drawnumbers of them, norm::invp(p) being mean + deviate * stddev.
const double* normaldeviates();
