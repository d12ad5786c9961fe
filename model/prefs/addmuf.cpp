#include "model/prefs/addmuf.h"
