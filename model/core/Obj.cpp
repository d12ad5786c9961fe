/*
 * Defines the virtual destructor through which an Obj pointer deletes derived objects.
 */
#include "model/core/Obj.h"

Obj::~Obj() = default;
