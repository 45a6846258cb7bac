# The Debian package ks740cfg, made by CPack from the install tree.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ks740cfg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KS740_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for the KS-740R cash register")
set(CPACK_PACKAGE_DESCRIPTION
"Reads, edits, writes and clears the programmable tables of a KS-740R fiscal
cash register on an RS-232 line: articles, operators, payment types,
departments, header and advertising lines, and the register, receipt and
service parameters. Each table can be kept in a small text file.

The package holds the window program ks740cfg, the command-line tool
ks740ctl for scripts and cron jobs, and the register simulator ks740sim for
trying the tool without a register.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries. What the window loads at run time is
# named here: Qt's platform plugins (it cannot start without one) and Qt's
# translations (without them Qt's own buttons and file dialogs are English).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
