#include "model/core/alter.h"
