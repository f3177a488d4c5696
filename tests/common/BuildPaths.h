#pragma once

// Absolute paths of this build: each defined in a small file the build writes for the test programs that need it
// (zyq_build_paths in cmake/ZyqTesting.cmake), so that no other object holds an absolute path and ccache shares
// those objects between clones of the tree. Plain strings, which the sanitizers' option hooks may return before
// anything else has started.
namespace buildpaths {

// The built editor.
const char* Program();
// The X clipboard reader the real-window tests run.
const char* ClipboardText();
// The library the real-window tests preload into the editor to hold its first write into a folder.
const char* WriteGate();
// The tool that leaves a sandbox as the editor's first start does (tests/common/EarlierRun.h).
const char* EarlierRun();
// tests/mainwindow in the source tree.
const char* MainWindowTests();
// The source folder of the calling test program's area (tests/AREA), where its fixture files lie.
const char* AreaSources();
// The Qt platform ctest gives the area's cases, for an area that names one; the others leave it undefined.
__attribute__((weak)) const char* TestPlatform();
// The leak and thread sanitizers' options, which name their suppression files in tests/.
const char* LeakSanitizerOptions();
const char* ThreadSanitizerOptions();
// The shared library the linked-function suites call into.
const char* LinkTestLibrary();
// The editor viewer and the document viewer the real-window tests start, and the leak suppressions they run with.
const char* Viewer();
const char* DocumentViewer();
const char* ViewerLeakSuppressions();
// The Python interpreter the tests' scripts run on ("python3" when the build found none).
const char* Python();
// tests/common/http_fixture.py, the HTTP server the network tests start.
const char* HttpFixture();
// The source tree's root, the built help collection and the generator of its function reference.
const char* SourceTree();
const char* ManualCollectionFile();
const char* HelpGenerator();
// Resources/repository in the source tree: the shipped templates and scripts and their catalogue.
const char* ShippedRepository();
// Qt's qhelpgenerator.
const char* HelpCollectionGenerator();
// The folder of the beautify engines the build makes (bin/lib).
const char* BeautifyEngines();
// The cmake program that configured this build, which runs its build-time scripts.
const char* CMakeProgram();

} // namespace buildpaths
