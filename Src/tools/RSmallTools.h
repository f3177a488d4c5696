#pragma once

// Start-up: calculator documents get their keypad and colour picker buttons their popup.
void R_InstallSmallTools();
