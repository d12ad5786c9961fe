#include "app/portfolio/CplexLp.h"

#include <cmath>
#include <cstdio>

namespace {

// Expressions are broken into lines of this many terms.
constexpr int kTermsPerLine = 8;

std::string lpnumber(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// " + 3 x1 - 2.5 x4 ..." over the given terms; "0 x0" when there are none. Zero terms are
// written when asked, so that the objective names every column in order (a reader numbers the
// columns as they first appear).
template <typename Terms> std::string expression(const Terms& terms, bool zeros = false) {
    std::string out;
    int written = 0;
    terms([&](int column, double value) {
        if (value == 0.0 && !zeros) return;
        out += written % kTermsPerLine == 0 && written > 0 ? "\n   " : " ";
        out += std::signbit(value) ? "- " : (written > 0 ? "+ " : "");
        out += lpnumber(std::fabs(value)) + " x" + std::to_string(column);
        ++written;
    });
    return written > 0 ? out : " 0 x0";
}

const char* relation(char sense) {
    switch (sense) {
    case 'L':
        return "<=";
    case 'G':
        return ">=";
    case 'E':
        return "=";
    default:
        return nullptr;
    }
}

} // namespace

std::string cplexLp(const MipProblem& p) {
    std::string out = "\\ Portfolio model: " + std::to_string(p.columns) + " columns, " +
                      std::to_string(p.rows.size()) + " rows\nMaximize\n obj:";
    out += expression([&](auto emit) {
        for (int c = 0; c < p.columns; ++c)
            emit(c, p.objective[c]);
    }, true);
    out += "\nSubject To\n";
    for (std::size_t r = 0; r < p.rows.size(); ++r) {
        const solverrow& row = p.rows[r];
        const char* rel = relation(row.sense);
        if (!rel) continue;
        out += " r" + std::to_string(r) + ":";
        out += expression([&](auto emit) {
            for (std::size_t k = 0; k < row.columns.size(); ++k)
                emit(row.columns[k], row.values[k]);
        });
        out += std::string(" ") + rel + " " + lpnumber(row.rhs) + "\n";
    }
    out += "Binary\n";
    for (int c = 0; c < p.columns; ++c)
        out += " x" + std::to_string(c) + "\n";
    out += "End\n";
    return out;
}
