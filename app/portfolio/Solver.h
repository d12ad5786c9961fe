// Solver: turns a portfolio scenario into a portfolio (the greedy benefit/cost methods and the
// optimal method of a subclass) and fills efficient-frontier records with sequences of them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/prefs/portfolio.h"

class Group;
class Scenario;
class analysis;
class namedclass;
class sensitivity;

// How a solve ended.
enum class SolveStatus {
    Optimal,            // the optimal method proved its selection best
    Heuristic,          // a greedy method's selection (method 1 heeds no constraint)
    StoppedIncumbent,   // stopped early (iteration limit, Cancel) with a selection at hand
    StoppedNoIncumbent, // stopped early without one
    Infeasible,         // no selection meets every row
    Failed,             // no method by that number, or the solver could not run
};

// What a solve hands back. The portfolio is new and the caller's; it is there only when a
// selection was found that meets every row of the scenario's model (the greedy methods: their
// selection), and never after Cancel. Callers store it as the scenario's portfolio; without
// one they show the message and store nothing.
struct SolveResult {
    SolveStatus status = SolveStatus::Failed;
    std::unique_ptr<portfolio> chosen;
    std::u16string message; // the solver's last line, or why nothing was found
    bool cancelled = false; // the user pressed Cancel
    double objective = 0.0; // the chosen selection's total benefit in the model
};

// The budget amounts of one step of a sweep: from start by step up to end; empty when start is
// above end, step is not above 0, or the sweep would take more than kMaxSweepSteps steps.
std::vector<double> sweepAmounts(double start, double end, double step);
constexpr int kMaxSweepSteps = 1000;

// What the last budget sweep did, for the dialog that ran it to tell the user.
struct SweepReport {
    int steps = 0;          // the amounts swept
    int proven = 0;         // steps solved to a proven optimum (equal neighbours included)
    bool cancelled = false; // Cancel ended the sweep
    std::u16string error;   // why the solver could not run; empty when it ran
};

// All of it runs on the UI thread; only the optimal method's branch and bound runs on worker
// threads (behind the progress service), over plain copies of the model.
class Solver {
public:
    Solver() = default;
    virtual ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // The optimal method; the base has none and answers Failed.
    virtual SolveResult optimize(Scenario* s, bool showMessages);
    // By the scenario's method: 0 optimal, 1 greedy by benefit/cost, 2 greedy by incremental
    // benefit/cost; any other gives Failed with no message. The greedy methods ignore
    // showMessages: method 2 always says "No feasible solution" when it finds no start.
    virtual SolveResult solve(Scenario* s, bool showMessages);
    // A check of the solver's installation; the base does nothing. Returns its report.
    virtual std::u16string selfTest();
    // The status table of the solver codes (text, solved and feasible flags).
    virtual std::u16string statusText(bool& solved, bool& feasible, int code);

    // Fills the record's portfolio list by its mode: 0 budget sweep, 1 benefit/cost order,
    // 2 order of buy; another mode leaves the list alone. Each sequence first empties the list.
    // The scenario's budgets are never changed.
    void computeSequence(Scenario* s, sensitivity* record);

    // ---- the greedy methods ----
    // The items by benefit/cost while they fit in the total budget; the first misfit ends the
    // walk. No constraint applies; a total budget of 0 selects nothing.
    SolveResult greedyBenCost(Scenario* s);
    // Forced alternatives and one member of every group that must be picked from come first,
    // whatever the budget; then the items by incremental benefit/cost while they fit, each
    // replacing its selected rival only for more benefit.
    SolveResult greedyIncBenCost(Scenario* s);

    // ---- sequences ----
    void budgetSweep(Scenario* s, sensitivity* record);
    const SweepReport& lastSweep() const { return sweep_; }
    void benCostSequence(Scenario* s, sensitivity* record);
    void orderOfBuySequence(Scenario* s, sensitivity* record);

    // ---- item bookkeeping ----
    // One clear flag per candidate, numbering the variants (costs and benefits recalculated).
    void prepareItems(Scenario* s, portfolio* p);
    // Every item index by descending benefit/cost (incremental: over each item's rival); equal
    // values keep ascending item index. Each value is computed once.
    std::vector<int> orderItems(Scenario* s, bool incremental, portfolio* p);
    // Sets the item's flag and returns its total cost. Forced mode puts an alternative whose
    // variant set starts with a non-identity variant in as that variant.
    double selectItem(Scenario* s, portfolio* p, namedclass* item, bool forced);
    // Clears the item's flag when set and returns its total cost; 0 when it was not selected.
    double deselectItem(Scenario* s, portfolio* p, namedclass* item);
    // The selected item that the item would replace: another form of its alternative, or a
    // member of an exclusive group holding it; null when none.
    namedclass* selectedRival(analysis* a, namedclass* item, portfolio* p, Scenario* s);
    // Selects the group's cheapest member that is neither selected nor excluded and returns
    // its cost; -1 when there is none.
    double cheapestMember(Group* g, Scenario* s, portfolio* p);

protected:
    // A new portfolio of the scenario with its items prepared and the budget amounts given
    // (the scenario's own when null).
    std::unique_ptr<portfolio> newPortfolio(Scenario* s, const std::vector<double>* amounts);
    // Solves one sweep step per amount list (the scenario's budgets as they would be), in any
    // order and side by side as the subclass sees fit; the answers come back in step order. The
    // base answers nothing. Steps without a proven optimum (Cancel among the reasons) are null.
    virtual std::vector<std::unique_ptr<portfolio>> optimizeSteps(
        Scenario* s, const std::vector<std::vector<double>>& amounts,
        const std::vector<double>& swept);

    SweepReport sweep_;
};
