// Runs glpsol (glpk-utils) on a portfolio model written as a CPLEX LP file and reads its MIP
// solution file: the second opinion of the glpsol test and the benchmark.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/portfolio/CplexLp.h"

struct GlpsolAnswer {
    bool ran = false;  // glpsol ran and wrote a solution of the problem's size
    char status = 'u'; // o optimal, f feasible, n none, u undefined
    double objective = 0.0;
    std::vector<double> values; // by column
    double seconds = 0.0;       // wall-clock time of the run
};

inline GlpsolAnswer runGlpsol(const MipProblem& p, int timeLimitSeconds) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("qzn-glpsol-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path lp = dir / "model.lp";
    fs::path sol = dir / "model.sol";
    fs::remove(sol);
    std::ofstream(lp) << cplexLp(p);
    std::string command = "glpsol --tmlim " + std::to_string(timeLimitSeconds) + " --lp '" +
                          lp.string() + "' -w '" + sol.string() + "' > '" +
                          (dir / "log.txt").string() + "' 2>&1";
    GlpsolAnswer a;
    auto start = std::chrono::steady_clock::now();
    int rc = std::system(command.c_str());
    a.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream in(sol);
    std::string line;
    a.values.assign(p.columns, 0.0);
    while (rc == 0 && std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "s") {
            std::string mip;
            int rows = 0;
            int cols = 0;
            words >> mip >> rows >> cols >> a.status >> a.objective;
            a.ran = mip == "mip" && cols == p.columns;
        } else if (kind == "j") {
            int column = 0;
            double v = 0.0;
            if (words >> column >> v && column >= 1 && column <= p.columns) a.values[column - 1] = v;
        }
    }
    fs::remove_all(dir);
    return a;
}
