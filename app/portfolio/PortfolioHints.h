// The hints the portfolio windows and dialogs send one another through the document's
// UpdateAllViews.
#pragma once

// Variants were stored or deleted.
inline constexpr int kVariantsStored = 2;
// The current scenario or its results changed.
inline constexpr int kCurrentScenario = 8;
