// The program's window kinds: the frame and view each of the 58 document templates makes.
#pragma once

#include <vector>

#include "app/shell/CQznDocTemplate.h"

// The 58 window kinds in the order the application builds their templates; the first,
// the data matrix (108), is the one the framework's File commands use.
const std::vector<WindowKindSpec>& WindowKinds();
