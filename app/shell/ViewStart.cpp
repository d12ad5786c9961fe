/*
 * Defines the special members where the owned types are complete, as unique_ptr needs to delete
 * them; the header only declares those types.
 */
#include "app/shell/ViewStart.h"

#include "model/core/typedarrs.h"
#include "model/prefs/ahparray.h"
#include "model/prefs/muf.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/suf.h"

ViewStart::ViewStart() = default;
ViewStart::~ViewStart() = default;
ViewStart::ViewStart(ViewStart&&) noexcept = default;
ViewStart& ViewStart::operator=(ViewStart&&) noexcept = default;
