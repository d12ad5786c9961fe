// sensitivity: one stored efficient-frontier run of a scenario, with its settings and the
// portfolios it produced.
#pragma once

#include <cstdint>

#include "model/core/namedclass.h"
#include "model/core/typedarrs.h"

// The model only holds and stores a run; the application computes it.
class sensitivity : public namedclass {
public:
    // An empty name, amounts 0, method 0, no portfolios.
    sensitivity(int n, analysis* a);
    // Copies would share the portfolios; dup makes deep copies.
    sensitivity(const sensitivity&) = delete;
    sensitivity& operator=(const sensitivity&) = delete;
    ~sensitivity() override;

    std::uint16_t isA() const override;
    // The named record, budget index, the three amounts, method, the portfolios (whole).
    void write(analysis* a) override;
    void read(analysis* a) override;
    // A copy with the named data (ID kept), settings and copies of the portfolios.
    virtual sensitivity* dup();
    // The computation is the application's: nothing here.
    virtual void run() {}

    std::int32_t budgetindex = 0; // the budget whose amount the frontier varies
    double startamount = 0.0;
    double endamount = 0.0;
    double increment = 0.0;
    portfolioarr portfolios; // owning
    // 0 optimise, 1 benefit/cost ratio without constraints, 2 with partial constraints.
    std::int32_t frontiermethod = 0;
};
