#pragma once

#include "RCompileScope.h"
#include "RNode.h"

class RCompile;
class RVariant;

// The parse-tree builders that the grammar's actions call. Each works on gCompile (which must be set), copies every
// name it is given into the node, and returns the new node, or null after reporting an error through
// RCompile::ParseError at the node's line. Main thread only, like the parse itself.

// The scanner's current line, from 1. The scanner installs its line counter; without one the line is 0.
void R_SetLineNumberHook(int (*lineNumber)());
int R_CurrentLineNumber();

// Evaluates an enumerator's "= expression" while the enum is being defined. Returns 0 with the value set; -1 after
// reporting the error itself; -2 when the expression has no usable value (the caller reports it for the constant).
using REnumValueEvaluator = int (*)(RCompile* compile, _node* expression, RVariant* value);
// Null puts back the default, which knows literal constants, built-in and enum constant names and unary minus.
void R_SetEnumValueEvaluator(REnumValueEvaluator evaluator);
int R_DefaultEnumValue(RCompile* compile, _node* expression, RVariant* value);

// A copy of a name as a node's `value` holds it (RCompile::FreeNode frees it); null gives an empty name.
char* R_CopyNodeName(const char* name);

// A zeroed node of the kind, stamped with the scanner's line, linked into gCompile's chain.
_node* NewNode(int kind);
// A node with both children; it takes the earliest line of itself and its children, and the nodes where the debugger
// may stop get their statement mark.
_node* AddNode(_node* left, int kind, _node* right);
void FixupLineNumbers(_node* node, _node* left, _node* right);
// Appends item to the list through `right`; returns head. An empty head is "Syntax error. Misplaced comma?".
_node* AppendNode(_node* head, _node* item);

_node* AddVariable(const char* name, _node* index, _node* memberPath);
_node* AddType(const char* name, _node* specifiers);
_node* AddTypeSpecifier(int token);
_node* AddFunctionCall(const char* name, _node* arguments);
_node* AddFunctionExists(const char* name);
// The header node of a for loop.
_node* AddForLoop(_node* initialisation, _node* condition, _node* step);
_node* AddTernary(_node* condition, _node* thenExpression, _node* elseExpression);
_node* AddTypedefDeclarator(const char* name, _node* size, int emptyBrackets, _node* attributes);
// name may be empty (an unnamed bitfield). op becomes '=' when an initialiser is given.
_node* AddDeclarator(const char* name, _node* size, _node* initialiser, int emptyBrackets, _node* bitfieldWidth,
                     _node* attributes, _node* structArguments);
_node* AddFunctionArgument(const char* name, _node* type, int byReference, int isArray, _node* arraySize,
                           _node* defaultValue);
// token is 0 without a value, '=' with one.
_node* AddEnumConstant(const char* name, int token, _node* value);

// Literal tokens as the scanner read them.
_node* AddNumberConstant(const char* text);
_node* AddFloatConstant(const char* text);
_node* AddCharConstant(const char* text);
_node* AddStringConstant(const char* text);

// Builders that register types and functions while the tree is built, so the scanner knows the new type names from
// the next token on.
_node* AddDeclaration(_node* type, _node* declarators);
_node* AddTypedef(_node* type, _node* declarators);
// name null or empty for an anonymous struct or union; body null for a reference.
_node* AddStruct(const char* name, _node* body, int isUnion, _node* parameters, _node* specifiers);
// baseType: the type node written in "<" ">", or null.
_node* AddEnum(const char* name, _node* baseType, _node* enumerators, int definition, _node* specifiers);
// returnType null for void; arraySize: null, R_EmptyBracketsNode() for "[]" or the constant node of "[n]"
// (arrayReturn says whether either was written).
_node* AddFunctionDeclaration(const char* name, _node* returnType, _node* parameters, _node* body, int arrayReturn,
                              _node* arraySize);
