#pragma once

// Start-up and reset of the configuration, called by the main window. Main thread only.

// Creates gConfig once (later calls do nothing), names its files in the configuration folder and makes it the
// settings facade.
void CreateConfig();
// Reads the configuration file. When the last read did not finish, first asks whether to reset instead. False when
// the defaults are in place; cancelled is set when the user chose to end the start-up.
bool ReadConfig(bool& cancelled);
// The defaults in place of the file, which is moved aside to a new name ending in ".old".
void ResetConfigurationFile();
