#pragma once

#include "RTypes.h"

#include <QString>

// File masks and identifying bytes: how templates, scripts, syntaxes and repository entries say which files they
// apply to. No state is kept; any thread may call these.

// One wildcard pattern against a whole text: "*" any run (also empty), "?" exactly one unit; no escapes, no
// character classes. With noCase both sides are compared after upper-casing each UTF-16 unit. Masks come from the
// online repository, so matching runs in time proportional to pattern length times text length at worst.
bool R_MatchMask(const QString& pattern, const QString& text, bool noCase);
// The same on NUL-terminated UTF-16 texts.
bool R_MatchMask(const char16_t* pattern, const char16_t* text, bool noCase);

// A list of patterns separated by ",", ";" or "|", used as they stand (no trimming; empty pieces skipped). "*" and
// "*.*" match every name. With allowGeneric 0, generic pieces (R_CheckMaskGeneric) are skipped. An empty list
// matches nothing.
bool R_MatchMaskMultiple(const QString& masks, const QString& fileName, bool noCase, int allowGeneric);

// True when the mask tells nothing about a file: it is empty, one of its pieces before a separator (or its last
// piece) consists only of spaces, "*", "." and "?", or it has nine pieces or more.
bool R_CheckMaskGeneric(const QString& mask);

// Identifying bytes: hex byte pairs ("4D5A" or "4D 5A"; a lone digit before a space or comma is one byte),
// "[+n]" skips n bytes (C notation, 32-bit), "," separates alternatives each matched from data[0], "//" starts a
// comment. Without errorText: true when an alternative matches the first count bytes of data. With errorText:
// only the syntax is checked and the result is always false; errorText is emptied, or set to the message of the
// first syntax error.
bool R_MatchIDBytes(const QString& pattern, const unsigned char* data, Rint64 count, QString* errorText = nullptr);
// True when the pattern has no syntax error; otherwise false with the message in errorText when given.
bool R_CheckIDBytesValid(const QString& pattern, QString* errorText = nullptr);
