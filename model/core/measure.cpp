#include "model/core/measure.h"
