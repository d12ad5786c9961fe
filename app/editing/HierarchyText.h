// Texts the hierarchy windows show for a node: the description line of the diagram.
#pragma once

#include <string>

class namedclass;

// The description line of a goal, measure or category for a description mode: 528 overall
// weight, 529 local weight, 530 kind word, 531 units, 532 nothing, 533 ID; any other mode
// gives an empty line.
std::u16string NodeDescription(namedclass* object, int mode);
