// The preference-assessment area's registrations with the shell.
#pragma once

// Registers the SUF and weights panes with the main frame.
void RegisterAssessParts();
