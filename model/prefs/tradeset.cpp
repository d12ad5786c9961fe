#include "model/prefs/tradeset.h"
