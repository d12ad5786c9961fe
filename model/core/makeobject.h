// The object factory: turns a class id read from the analysis file into an empty object.
#pragma once

#include <cstdint>

class analysis;
class QZObject;

// Builds an empty object of one class for an analysis; null when memory runs out.
using objectfactory = QZObject* (*)(analysis* a);

// Each class the factory builds registers its factory once, from its own source file
// (a namespace-scope `const bool` initialised by this call). Only ids the class-id table marks
// as built by the factory are accepted; a null factory removes the registration. Returns
// whether the id was accepted.
bool registerfactory(std::uint16_t id, objectfactory make);

// The factory registered for an id; null when none.
objectfactory findfactory(std::uint16_t id);

// A new, empty object for the id, without any report; null for an id nothing builds (yet).
QZObject* buildobject(std::uint16_t id, analysis* a);

// A new, empty object for the id. For an id the factory does not build, or when memory runs
// out, reports "couldn't match class when reading" through the analysis' qzerror and returns
// null.
QZObject* makeobject(std::uint16_t id, analysis* a);
