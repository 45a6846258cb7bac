# The hardening that Debian builds its packages with, from dpkg-buildflags
# with every hardening feature on: fortified libc calls, the stack
# protector, format checks, read-only relocations and immediate binding.
# Every program and library is position independent, so the programs are PIE.
#
# Only the hardening flags are taken: the build type chooses optimisation and
# debug information, and the path-mapping flag names the checkout, which
# would keep the compiler cache from sharing objects between checkouts.
# Fortification needs optimisation, so a Debug build goes without it.
# The sanitizer and fuzz builds go without all of it: AddressSanitizer does
# not support fortified libc calls.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

option(KS_HARDEN "Build with the hardening flags of dpkg-buildflags" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(KS_HARDEN AND DPKG_BUILDFLAGS AND NOT KS_SANITIZE AND NOT KS_FUZZ)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags
      OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g[0-9]*|O[0-9gs]?|f(file|debug|macro)-prefix-map=.*)$")
    if(CMAKE_BUILD_TYPE STREQUAL Debug)
      list(FILTER flags EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
    endif()
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
    list(APPEND KS_HARDENING_FLAGS ${flags})
  endforeach()
  message(STATUS "Hardening: ${KS_HARDENING_FLAGS}")
endif()
