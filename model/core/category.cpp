#include "model/core/category.h"
