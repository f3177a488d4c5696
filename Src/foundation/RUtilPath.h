#pragma once

#include <QString>

// Text helpers for file paths and menu texts. "/" is the only separator; a backslash is an ordinary character
// except for R_ConvertSlashes. Pure functions of their arguments, callable from any thread, except
// R_ExpandFileName, which reads the remembered current folder.

// Flag set: exactly one trailing "/" is ensured; flag clear: every trailing "/" is removed. Empty stays empty.
void R_EnsureSlash(QString& path, bool withSlash);

int R_FindLastSlash(const QString& path);
// Whichever of the last "/" and the last "." comes later; -1 when neither occurs.
int R_FindLastSlashOrDot(const QString& path);

// The text after the last "/". With the drive flag set the text is not split; instead a label in parentheses
// of a drive name ("C: (System)") is removed together with the character before it.
QString R_GetBaseName(const QString& path, int drive = 0);
QString R_GetBaseNameNoExt(const QString& path);
// Empty when the path holds no "/". With slash: up to and including the last "/"; without: before it, with any
// further trailing "/" removed (so "/y.txt" gives "/" or the empty text).
QString R_GetPathName(const QString& path, bool withSlash);
// Extensions count only after the last "/": "/x.d/y" has none.
QString R_GetFileNameNoExt(const QString& path);
QString R_GetExtension(const QString& path); // with the dot
// An empty extension removes it; the dot may be given or left out.
QString R_SetExtension(const QString& path, const QString& extension);

QString R_ConvertSlashes(const QString& path, bool toForward);
// Resolves ".." against the preceding folder; a path without ".." is returned as it is.
QString R_CleanPath(const QString& path);

// Menu and tab texts: "&" marks the accelerator there.
QString R_ConvertAmpersands(const QString& text);
QString R_RemoveAmpersand(const QString& text);

// An absolute name for a name relative to the remembered current folder ("./", "../" and bare names).
QString R_ExpandFileName(const QString& name);
