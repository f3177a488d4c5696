#pragma once

// Runs a variable's read attribute the way the results view does, for tests and tree dumps: a named function gets
// a reference to the variable, an attribute expression sees it as `this`. The text is the returned string; "(error)"
// when the call failed (the function is then not run again until its mark is cleared), a null text when the
// variable has no read function.

#include <QString>

class RCompile;
class RVariable;

QString R_ReadFunctionText(RCompile* compile, RVariable* variable);
