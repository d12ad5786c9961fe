// Obj: the root class of every object of the model library.
#pragma once

#include <cstdint>

class Obj {
public:
    Obj() = default;
    Obj(const Obj&) = default;
    Obj& operator=(const Obj&) = default;
    virtual ~Obj();

    // The class id, the type tag of the analysis file and the library's run-time kind test.
    virtual std::uint16_t isA() const { return 0; }
    // True only for this very object.
    virtual bool isEqual(const Obj& other) const { return this == &other; }
};
