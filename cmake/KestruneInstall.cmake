# How the programs are linked and installed for the Debian packages.

# Every program is linked as Debian links its packages' programs (dpkg-buildflags with
# hardening=+bindnow): the relocations are resolved at start and the table that holds them is
# then read-only (relro with bindnow). Debian's compiler already builds position-independent
# executables.
if(NOT KESTRUNE_SANITIZE AND NOT KESTRUNE_FUZZ)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# Installs a program as part of a package (component). A stripped installation (cpack,
# cmake --install --strip) also removes the sections .comment and .note, which strip alone
# keeps and which no one needs at run time, as Debian's own packaging tools do.
function(kestrune_install_program target component)
  install(TARGETS ${target} COMPONENT ${component})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(
        COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()"
    COMPONENT ${component})
endfunction()
