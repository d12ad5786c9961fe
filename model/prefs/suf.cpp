#include "model/prefs/suf.h"
