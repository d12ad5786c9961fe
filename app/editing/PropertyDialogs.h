// The object property dialogs and sheets, registered with the shell's dialog registry.
#pragma once

// Registers the goal and measure sheets, the alternative and category dialogs (by class id)
// and the units, label-probability and probabilistic-level dialogs (by dialog id).
void RegisterPropertyDialogs();
