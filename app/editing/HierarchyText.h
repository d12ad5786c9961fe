// Texts the hierarchy windows show for a node: the description line of the diagram.
#pragma once

#include <string>

class namedclass;

// The description line of a goal, measure or category for a description mode (one of the
// IDC_DESCRIBE choices of model/core/hierboxes.h); any other mode gives an empty line.
std::u16string NodeDescription(namedclass* object, int mode);
