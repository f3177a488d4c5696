#pragma once

// Makes the Histogram built-in of the language count with RHistogram. Called once at start-up, before templates
// can run.
void R_InstallHistogramEngine();
