#include "model/prefs/directsuf.h"
