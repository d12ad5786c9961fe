#include "model/prefs/interact.h"
