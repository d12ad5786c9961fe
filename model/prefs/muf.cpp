#include "model/prefs/muf.h"
