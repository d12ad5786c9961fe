#include "model/core/goal.h"
