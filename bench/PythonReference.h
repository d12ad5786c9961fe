// The numpy references: a script run under the system's python3 (which has numpy, from
// python3-numpy), reading what the benchmark wrote into a scratch folder and printing
// "name value" lines, which come back as a map.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

// A folder under the system's temporary folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qznbenchXXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data())) path = name.data();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path.empty(); }
    std::string file(const std::string& name) const { return path + "/" + name; }

    // Raw little-endian values, as numpy's fromfile reads them.
    template <typename T> bool write(const std::string& name, const std::vector<T>& values) const {
        std::ofstream out(file(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(values.data()),
                  static_cast<std::streamsize>(values.size() * sizeof(T)));
        return static_cast<bool>(out);
    }
    bool write(const std::string& name, const std::string& text) const {
        std::ofstream out(file(name));
        out << text;
        return static_cast<bool>(out);
    }

    std::string path;
};

// The script (a file of the benchmarks' source folder) run on the folder with the further
// arguments; its "name value" lines. "error" holds 1 and "output" is missing when python3 or
// numpy is not there or the script fails.
inline std::map<std::string, double> RunPython(const std::string& script,
                                               const std::string& arguments,
                                               std::string* output = nullptr) {
    std::map<std::string, double> values;
    std::string command = "/usr/bin/python3 '" + std::string(QZN_BENCH_SOURCE_DIR) + "/" + script +
                          "' " + arguments + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        values["error"] = 1;
        return values;
    }
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    int status = ::pclose(pipe);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        double value;
        if (words >> name >> value) values[name] = value;
    }
    if (status != 0) values["error"] = 1;
    if (output) *output = text;
    return values;
}

// A double written so that reading it back gives the same value.
inline std::string Exact(double x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return buffer;
}

} // namespace bench
