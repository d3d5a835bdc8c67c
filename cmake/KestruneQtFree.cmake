# The layers below the window are standard C++: only ui/ and app/ may use Qt.
#
#   kestrune_qt_free(TARGETS target... FOLDERS folder...)
#
# fails the configuration when one of the targets links a Qt library, directly or through any
# library it links; the folders are the source folders whose files include no Qt header, which the
# test qt_free_sources (scripts/check-qt-free.sh) checks.

# The libraries a target links, with the wrapping of generator expressions such as
# $<LINK_ONLY:...> and $<BUILD_INTERFACE:...> taken off.
function(kestrune_linked_libraries target result)
  set(libraries)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(linked ${target} LINK_LIBRARIES)
    if(linked)
      list(APPEND libraries ${linked})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND libraries ${interface})
  endif()
  set(names)
  foreach(library IN LISTS libraries)
    string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" library "${library}")
    string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" library "${library}")
    list(APPEND names "${library}")
  endforeach()
  set(${result} ${names} PARENT_SCOPE)
endfunction()

function(kestrune_qt_free)
  cmake_parse_arguments(arg "" "" "TARGETS;FOLDERS" ${ARGN})
  foreach(target IN LISTS arg_TARGETS)
    set(pending ${target})
    set(seen)
    while(pending)
      list(POP_FRONT pending current)
      if(current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      if(current MATCHES "^Qt[0-9]*::" OR current MATCHES "(^|/)libQt[0-9]")
        message(FATAL_ERROR "${target} links the Qt library ${current}; the layers below the window "
          "use standard C++ only")
      endif()
      if(TARGET ${current})
        kestrune_linked_libraries(${current} linked)
        list(APPEND pending ${linked})
      endif()
    endwhile()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KESTRUNE_QT_FREE_FOLDERS ${arg_FOLDERS})
endfunction()
