#include "model/prefs/Scenario.h"
