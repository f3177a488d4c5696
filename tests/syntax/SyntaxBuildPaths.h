#pragma once

// The syntax tests' own build paths (zyq_build_paths in CMakeLists.txt): the built program's folder, whose Data
// folder holds the grammars, the fixture grammar libraries, and the shipped definition files in the source tree.
namespace buildpaths {

const char* ProgramDir();
const char* FixtureLibraries();
const char* ResourceSyntaxDir();
// The model of the Format menu's real-window test (realwindow/format_model.py).
const char* FormatModel();

} // namespace buildpaths
