// solverrow: one linear row of the portfolio model, in the sparse form a mixed-integer solver
// loads (column indices with their coefficients, a sense and a right-hand side).
#pragma once

#include <vector>

struct solverrow {
    std::vector<int> columns;   // ascending, each once
    std::vector<double> values; // the coefficient of each column; zeros are left out
    // 'L' the row's sum is at most rhs, 'G' at least rhs, 'E' equal to rhs; 'N' a free row
    // that restricts nothing (the row of a constraint whose type has no meaning).
    char sense = 'L';
    double rhs = 0.0;

    // A row from one coefficient per column; zero coefficients are left out.
    static solverrow fromdense(const std::vector<double>& coefs, char sense, double rhs);
    // Whether a 0-1 selection (one value per column, non-zero selects) satisfies the row. The
    // comparison allows for rounding relative to the magnitudes involved; a free row always
    // holds.
    bool holds(const std::vector<int>& selection) const;
};

// Writes rows into the dense layout: A is column-major with m rows (the coefficient of row r
// and column c is A[r + m·c]), rhs and sense hold one entry per row. The rows go to positions
// first, first + 1, ...; every one of the n coefficients of each row is written, zeros
// included. The caller's arrays must hold m rows and n columns.
void writedense(const std::vector<solverrow>& rows, int m, int first, double* rhs, double* A,
                char* sense, int n);
