#pragma once

#include "RNode.h"

// Attribute builders of the grammar. Main thread only, on gCompile, like the other parse-tree builders.

// A NODE_ATTRIBUTE for name=value, checked and reduced to numbers (RAttributeData); null after reporting the error,
// which ends the parse. reserved is always 0; value is null for an attribute written without "=".
_node* AddCustomSpecifier(const char* name, int reserved, _node* value);

// The attached-function number for an attribute value: for a plain name (isName set) the existing function of that
// name or a new one, otherwise a new "__expression" function of the value. -1 after "Too many functions defined.".
int MapCustomSpecifier(_node* node, int isName, const char* name, _node* value);
