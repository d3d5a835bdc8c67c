# The Debian packages: `cpack -G DEB` in the build folder makes, from one build,
#   kestrune-cli_<version>_<arch>.deb  the command-line tool alone (component cli): QtCore,
#                                      no Qt Widgets, no QScintilla, for servers and containers;
#   kestrune_<version>_<arch>.deb      the window (component window), which depends on
#                                      kestrune-cli of the same version.
# Both install under /usr; their version is the project's.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VENDOR "The Kestrune developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(KESTRUNE_BUILD_UI)
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()
set(CPACK_COMPONENT_WINDOW_DEPENDS cli)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE kestrune)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KESTRUNE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(kestrune_about [[
Kestrune looks up OBIS codes, the six-field identifiers of the data objects of
DLMS/COSEM energy meters: what does a code mean, and which codes carry a
quantity. It carries its own OBIS database and also reads object-definition
workbooks (.xlsx and .xls) and per-media CSV definition files.]])

set(CPACK_DEBIAN_CLI_PACKAGE_NAME kestrune-cli)
set(CPACK_DEBIAN_CLI_DESCRIPTION "look up the OBIS codes of DLMS/COSEM energy meters (command line)
${kestrune_about}

This package holds the command-line tool kestrune-cli: it describes codes in
the notations meters print, searches the definitions, names the codes of meter
readouts (P1 telegrams, IEC 62056-21 data blocks, SML dumps) and writes text or
JSON. It needs no graphical libraries.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME kestrune)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "look up the OBIS codes of DLMS/COSEM energy meters (window)
${kestrune_about}

This package holds the desktop window Kestrune and its help; it brings the
command-line tool kestrune-cli with it.")
# Help > Help needs a viewer of the .chm help file.
set(CPACK_DEBIAN_WINDOW_PACKAGE_SUGGESTS "xchm | kchmviewer")

include(CPack)
