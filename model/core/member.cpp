#include "model/core/member.h"
