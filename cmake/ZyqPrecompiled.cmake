# Precompiled headers: the Qt and standard headers most files include, parsed once for all the libraries and once for
# all the test programs instead of in every unit. Parsing them is most of a small unit's compile under the
# sanitizers: a moc unit or a file of its own compiles in about half the time with them, a batch of eight or sixteen
# files in about a tenth less. Loading them costs about a CPU-second, more than a file that includes no Qt header
# takes in all (zyq_build_paths opts its files out).
#
# Each group has an owner that makes the header with the group's flags, and its members reuse it: GCC takes a
# precompiled header only when the flags that shape it (optimisation, sanitizers, -fPIC, the macros it uses) are
# those of the unit, and -Winvalid-pch under -Werror turns a mismatch into an error, never into a silent slow
# build. ccache matches the units that use a header by a hash of what it was made from (ZyqOptions.cmake gives
# ccache the settings that needs).
#
# Clang's headers are made without their build time (-fno-pch-timestamp). Each tree makes its own header, outside
# ccache, and the hash ccache reads for it is of what it is made from (cmake/zyq-pch-launcher.sh), so that a fresh
# clone's units match those another clone compiled.
set(_zyq_precompile_default OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  set(_zyq_precompile_default ON)
endif()
option(ZYQ_PRECOMPILE "Precompile the Qt and standard headers of the libraries and the test programs"
       ${_zyq_precompile_default})

# Those that at least six library files include. No POSIX headers: their global read, write and close would clash
# with a file's own names.
set(ZYQ_PCH_LIBRARY_HEADERS
  <algorithm> <array> <atomic> <cerrno> <chrono> <climits> <cmath> <condition_variable> <cstddef> <cstdint>
  <cstdio> <cstdlib> <cstring> <functional> <iterator> <limits> <memory> <mutex> <new> <shared_mutex> <string>
  <thread> <utility> <vector>
  <QAction> <QApplication> <QBasicTimer> <QByteArray> <QChar> <QClipboard> <QCloseEvent> <QColor> <QComboBox>
  <QContextMenuEvent> <QCoreApplication> <QCursor> <QDateTime> <QDialog> <QDialogButtonBox> <QDir> <QDockWidget>
  <QEvent> <QFile> <QFileInfo> <QFont> <QFontMetrics> <QFontMetricsF> <QFrame> <QGuiApplication> <QHash>
  <QHeaderView> <QHoverEvent> <QIcon> <QKeyEvent> <QKeySequence> <QLabel> <QLayout> <QLineEdit> <QList>
  <QListWidget> <QMenu> <QMessageBox> <QMimeData> <QMouseEvent> <QObject> <QPainter> <QPalette> <QPixmap> <QPoint>
  <QPointer> <QPushButton> <QRect> <QResizeEvent> <QScreen> <QScrollBar> <QShowEvent> <QSignalBlocker>
  <QSplitter> <QStackedWidget> <QString> <QStringList> <QStringView> <QStyle> <QStyledItemDelegate> <QTextCodec>
  <QThread> <QTimer> <QTimerEvent> <QToolButton> <QToolTip> <QTreeWidget> <QUrl> <QVBoxLayout> <QVariant>
  <QWheelEvent> <QWidget> <QtEndian> <QtGlobal>)
# The test programs add GoogleTest and what many test files include beside it. Not Qt's test library: not every
# test program links it.
set(ZYQ_PCH_TEST_HEADERS ${ZYQ_PCH_LIBRARY_HEADERS}
  <map> <optional> <ostream> <random> <set>
  <QCheckBox> <QCryptographicHash> <QDeadlineTimer> <QDirIterator> <QElapsedTimer> <QImage> <QMap> <QProcess>
  <QProcessEnvironment> <QRadioButton> <QRegularExpression> <QSet> <QStandardPaths> <QTemporaryDir>
  <QTreeWidgetItemIterator>
  <gtest/gtest.h>)

# zyq_precompiled_headers(TARGET LIBRARY|TEST): TARGET's C++ units start with the group's precompiled headers. A
# library's units keep the build's flags; a test program's own files have the test files' (zyq_test_compile_options).
function(zyq_precompiled_headers TARGET GROUP)
  if(NOT ZYQ_PRECOMPILE)
    return()
  endif()
  string(TOLOWER ${GROUP} _group)
  set(_owner zyq_pch_${_group})
  if(NOT TARGET ${_owner})
    set(_source ${CMAKE_BINARY_DIR}/pch/${_owner}.cpp)
    file(GENERATE OUTPUT ${_source} CONTENT "// The owner of the ${_group} group's precompiled headers.\n")
    add_library(${_owner} OBJECT ${_source})
    set_target_properties(${_owner} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF CXX_COMPILER_LAUNCHER
                          "sh;${CMAKE_SOURCE_DIR}/cmake/zyq-pch-launcher.sh;${CMAKE_SOURCE_DIR}")
    # The Qt modules every library links through the foundation library, whose macros the headers read.
    target_link_libraries(${_owner} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Core5Compat)
    if(GROUP STREQUAL "TEST")
      target_link_libraries(${_owner} PRIVATE GTest::gtest)
      zyq_test_compile_options(${_owner})
    endif()
    # C++ only; a > inside the expression would end it.
    string(REPLACE ">" "$<ANGLE-R>" _headers "${ZYQ_PCH_${GROUP}_HEADERS}")
    target_precompile_headers(${_owner} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${_headers}>")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${_owner} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
    endif()
  endif()
  target_precompile_headers(${TARGET} REUSE_FROM ${_owner})
endfunction()
