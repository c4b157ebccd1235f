# Run by ctest (through TestBatches.cmake) when a test program's batches are to be made:
# lists the program's cases and writes one add_test() per batch into OUTPUT_FILE.
# Given: PROGRAM, TARGET, WORKING_DIRECTORY, OUTPUT_FILE, BATCH_SIZE, TIMEOUT,
# SUITE_BATCH_SIZES, SUITE_COSTS, ENVIRONMENT, SUITE_ENVIRONMENT, LAUNCHER.

set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                TIMEOUT 60
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT_FILE}")
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# Lines without indent name a suite ("Suite." or "Engines/Suite.  # TypeParam = ..."),
# indented lines its cases ("  Case" or "  Case/0  # GetParam() = ...").
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[ ]+#.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} "")
  elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
    set(name "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "(^|/)DISABLED_" AND NOT name MATCHES "^DISABLED_")
      list(APPEND cases_${suite} "${name}")
    endif()
  endif()
endforeach()

function(setting_of suite pairs default out)
  set(value "${default}")
  foreach(pair IN LISTS pairs)
    if(pair MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL suite)
      set(value "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The command that runs a batch's program, if any.
set(launcher "")
foreach(part IN LISTS LAUNCHER)
  string(APPEND launcher "[==[${part}]==] ")
endforeach()

# The suite part of a batch's name: the suite without its instantiation's prefix would
# name two instantiations alike, so the whole suite name is kept.
set(script "# Made by TestBatchesAdd.cmake from `${TARGET} --gtest_list_tests`.\n")
set(count 0)
foreach(suite IN LISTS suites)
  set(cases ${cases_${suite}})
  list(LENGTH cases total)
  if(total EQUAL 0)
    continue()
  endif()
  # A suite smaller than its batch size is one batch; a larger one is cut into batches of
  # nearly equal size (23 cases in batches of 10: 8, 8, 7).
  setting_of("${suite}" "${SUITE_BATCH_SIZES}" "${BATCH_SIZE}" size)
  setting_of("${suite}" "${SUITE_COSTS}" "" cost)
  set(environment ${ENVIRONMENT})
  foreach(pair IN LISTS SUITE_ENVIRONMENT)
    if(pair MATCHES "^([^=]+)=(.+=.*)$" AND CMAKE_MATCH_1 STREQUAL suite)
      list(APPEND environment "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  math(EXPR batches "(${total} + ${size} - 1) / ${size}")
  set(index 0)
  foreach(batch RANGE 1 ${batches})
    math(EXPR end "${total} * ${batch} / ${batches}")
    set(filter "")
    while(index LESS end)
      list(GET cases ${index} name)
      if(filter STREQUAL "")
        set(filter "${suite}.${name}")
      else()
        string(APPEND filter ":${suite}.${name}")
      endif()
      math(EXPR index "${index} + 1")
    endwhile()
    set(test "${suite}/${batch}")
    string(APPEND script
      "add_test([==[${test}]==] ${launcher}[==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
      " TIMEOUT ${TIMEOUT}")
    if(NOT environment STREQUAL "")
      string(APPEND script " ENVIRONMENT [==[${environment}]==]")
    endif()
    if(NOT cost STREQUAL "")
      string(APPEND script " COST ${cost}")
    endif()
    string(APPEND script ")\n")
    math(EXPR count "${count} + 1")
  endforeach()
endforeach()
if(count EQUAL 0)
  string(APPEND script "add_test([==[${TARGET}_NO_TESTS]==] [==[${TARGET}_NO_TESTS]==])\n")
endif()
file(WRITE "${OUTPUT_FILE}" "${script}")
