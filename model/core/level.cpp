#include "model/core/level.h"
