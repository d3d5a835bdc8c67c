# How the programs are linked and installed for the Debian packages.

# Everything is compiled and linked with the hardening Debian gives its packages' programs
# (dpkg-buildflags with hardening=+all): the C library's checked variants of calls that write
# to a buffer of known size (FORTIFY_SOURCE, which needs the optimiser), a guard on the stack
# of functions with arrays, and relocations resolved at start into a table that is then
# read-only (relro with bindnow). Debian's compiler already builds position-independent
# executables. The sanitizer builds check all this their own way.
if(NOT KESTRUNE_SANITIZE AND NOT KESTRUNE_FUZZ)
  add_compile_options(
    "$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:-D_FORTIFY_SOURCE=2>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong>")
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
