#pragma once

// Makes the Compare built-in of the language compare with RCompare. Called once at start-up, before scripts can run.
void R_InstallCompareEngine();
