#pragma once

// Makes the HexOperation, SortLines and SortRecords built-ins of the language run ROperation and RSort. Called
// once at start-up, before scripts can run.
void R_InstallOperationEngines();
