// Uncertain levels of every numeric kind, for the simulation's tests and benchmarks.
#pragma once

#include "model/core/measure.h"
#include "model/core/problevel.h"

// A level of one of the six numeric kinds (which % 6: uniform, normal, triangular, piecewise
// linear, discrete, three-point) over the measure's range 0 to 10.
inline level* uncertainlevel(measure* m, alter* x, int which) {
    switch (which % 6) {
    case 0: {
        unif* u = makeunif(m, x);
        u->low = 1;
        u->high = 9;
        return u;
    }
    case 1: {
        norm* n = makenorm(m, x);
        n->stddev = 1.5;
        return n;
    }
    case 2: {
        Triangle* t = makeTriangle(m, x);
        t->mode = 3;
        return t;
    }
    case 3: {
        plc* p = makeplc(m, x);
        p->count = 3;
        p->cumprobs[1] = 0.4;
        p->values[1] = 6;
        p->cumprobs[2] = 1;
        p->values[2] = 10;
        return p;
    }
    case 4: {
        disc* d = makedisc(m, x);
        d->count = 3;
        d->probs[0] = 0.2;
        d->probs[1] = 0.5;
        d->probs[2] = 0.3;
        d->values[2] = 7;
        return d;
    }
    default:
        return makethreept(m, x);
    }
}
