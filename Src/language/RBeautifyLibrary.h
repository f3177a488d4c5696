#pragma once

#include <QString>
#include <memory>

// A source-formatting library for one formatter mode (the BEAUTIFY_MODE_ values 0 to 7). The libraries are bound in
// the syntax layer, which installs a loader at start-up; the language only asks it for a library per call. Any
// thread may use a library it loaded.
class RBeautifyLibrary
{
public:
    virtual ~RBeautifyLibrary() = default;

    // Reformats text with the options text (the library's own option syntax); false when the library fails.
    virtual bool Format(const QString& options, const QString& text, QString* result) = 0;
};

// Loads the library of a mode; null when it cannot be loaded. Installed once at start-up (tests install their
// own); null uninstalls. Any thread may read it.
using RBeautifyLibraryLoader = std::unique_ptr<RBeautifyLibrary> (*)(int mode);
void R_SetBeautifyLibraryLoader(RBeautifyLibraryLoader loader);
RBeautifyLibraryLoader R_GetBeautifyLibraryLoader();
