#include "model/prefs/Group.h"
