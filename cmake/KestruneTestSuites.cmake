# Writes what registers one CTest test for each GoogleTest test suite of a test executable:
# the suite's tests run together in one process, so that a few hundred tests do not cost a
# few hundred process starts. Run after each build of the executable, as
#   cmake -D EXECUTABLE=... -D PREFIX=... -D ENVIRONMENT=... -D OUTPUT=... [-D EMULATOR=...] -P KestruneTestSuites.cmake
# EXECUTABLE: the test executable; PREFIX: put before each suite's name; ENVIRONMENT: the
# variables every test runs with (a list of VAR=value); OUTPUT: the file CTest includes;
# EMULATOR: what runs the executable of a cross build (wine), empty for a native one.
execute_process(COMMAND ${EMULATOR} "${EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXECUTABLE} failed (${result}):\n${listing}${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(runner "")
foreach(part IN LISTS EMULATOR)
  string(APPEND runner "[==[${part}]==] ")
endforeach()
set(registration "")
foreach(line IN LISTS lines)
  # A suite's line starts with its name and a dot (a typed suite's adds a comment); the lines
  # of its tests are indented.
  if(NOT line MATCHES "^([^ #]+)\\.")
    continue()
  endif()
  set(suite "${CMAKE_MATCH_1}")
  if(suite MATCHES "^DISABLED_")
    continue()
  endif()
  string(APPEND registration
    "add_test([==[${PREFIX}${suite}]==] ${runner}[==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n")
  if(ENVIRONMENT)
    string(APPEND registration
      "set_tests_properties([==[${PREFIX}${suite}]==] PROPERTIES ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${registration}")
