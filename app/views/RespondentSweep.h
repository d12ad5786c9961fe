// RespondentSweep: a group set's respondents put in place one after another, for a window that
// only shows their results, and everything put back as it was when the sweep ends.
#pragma once

#include <memory>
#include <vector>

class analysis;
class muf;
class number;
class tradeset;

// The weight calculation normalises the answers of the slot its numbers show in place, and
// leaves behind the weights, overall weights, certainty equivalents and stale flag of the
// respondent it ran for. A sweep keeps all of it as it found it; however it ends (after the
// last respondent, an early return, an exception), its end shows the respondent it found
// again, puts the weights, the overall weights and the flag back exactly, and works the
// certainty equivalents out again for that respondent.
class RespondentSweep {
public:
    RespondentSweep(analysis& a, tradeset& set);
    ~RespondentSweep();
    RespondentSweep(const RespondentSweep&) = delete;
    RespondentSweep& operator=(const RespondentSweep&) = delete;

    // The slot's answers shown everywhere in the set, and its weights recomputed from them.
    void Show(int slot);

private:
    void PutBack();

    analysis& a_;
    tradeset& set_;
    int member_;
    bool stale_;
    int nonadditive_;
    // Each MUF of the set with its k and a copy of each of its weights.
    struct KeptMuf {
        muf* holder;
        double k;
        int solved;
        std::vector<std::unique_ptr<number>> weights;
    };
    std::vector<KeptMuf> mufs_;
    // The overall weight of every goal, then of every measure.
    std::vector<double> overall_;
    bool moved_ = false;
};
