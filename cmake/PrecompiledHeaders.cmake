# Precompiled headers: the system, Qt and test-framework headers that every
# test file parses are compiled once per build, and every test target
# reuses them (tests/CMakeLists.txt): GoogleTest, or Qt Test with Qt Widgets.
# Only there is parsing those headers most of a file's work; elsewhere a file
# would spend about as much loading a precompiled header (hundreds of
# megabytes for Qt Widgets) as it saves. Project headers stay out: they
# change daily.
#
# gcc takes a precompiled header only when the macros it was made with are
# defined alike where it is used; the owner of each kind is therefore a
# target with the fewest definitions (-Winvalid-pch reports a header not
# taken, and the file is then compiled from the headers, correctly but
# slowly). The compiler cache keeps these objects when it trusts the
# headers' contents over their times (CMAKE_CXX_COMPILER_LAUNCHER).

set(KS_PCH_STD
  <algorithm> <array> <chrono> <cstdint> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <optional> <sstream> <stdexcept> <string>
  <string_view> <variant> <vector>)
set(KS_PCH_CORE ${KS_PCH_STD} <QByteArray> <QObject> <QString> <QStringList>)
set(KS_PCH_GTEST ${KS_PCH_CORE} <gtest/gtest.h>)
set(KS_PCH_QTTEST ${KS_PCH_CORE} <QtWidgets> <QtTest>)

# ks_precompile_headers(OWNER HEADERS...) compiles HEADERS once in OWNER.
function(ks_precompile_headers owner)
  if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    target_precompile_headers(${owner} PRIVATE ${ARGN})
  endif()
endfunction()

# ks_reuse_precompiled_headers(OWNER TARGETS...) lets TARGETS use OWNER's.
# Their file of moc output (mocs_compilation.cpp) goes without: it is empty
# there, and loading the header would be its only work.
function(ks_reuse_precompiled_headers owner)
  if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    foreach(target ${ARGN})
      target_precompile_headers(${target} REUSE_FROM ${owner})
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endforeach()
  endif()
endfunction()
