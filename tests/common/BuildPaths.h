#pragma once

#include <QString>

// Absolute paths of this build: defined in one small file the build writes for each test program that needs them
// (zyq_build_paths in cmake/ZyqTesting.cmake), so that no other object holds an absolute path and ccache shares
// those objects between clones of the tree.
namespace buildpaths {

// The built editor.
QString Program();
// The X clipboard reader the real-window tests run.
QString ClipboardText();
// tests/mainwindow in the source tree.
QString MainWindowTests();

} // namespace buildpaths
