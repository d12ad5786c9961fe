#include "model/prefs/trade.h"
