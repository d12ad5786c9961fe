// cplexLp: a MipProblem in the CPLEX LP text format, for checking our solutions with another
// solver (glpsol --lp) and for looking at a model by eye.
#pragma once

#include <string>

#include "app/portfolio/MipProblem.h"

// Columns are named x0, x1, ... and rows r0, r1, ... by their positions; every column is
// binary; free rows are left out. Numbers keep 17 significant digits.
std::string cplexLp(const MipProblem& problem);
