#include "model/core/setsort.h"
