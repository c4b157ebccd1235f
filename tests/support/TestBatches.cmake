# Test programs run as batches of test cases: one ctest test per batch, each one process
# that runs a few cases of one suite (`<program> --gtest_filter=Suite.a:Suite.b:...`).
# Starting a test program costs much more than most of its cases (the application, the
# fonts, the browser engine's libraries, more so under the sanitizers), so one process per
# case would spend most of a run starting up; batches of one suite keep `ctest -R Suite`
# selecting a suite's cases and keep a slow suite from becoming one long tail.
#
#   quillory_test_batches(<target>
#     [BATCH_SIZE n]                  at most n cases per batch (default 10)
#     [SUITE_BATCH_SIZES Suite=n ...] a smaller batch for a slow suite
#     [SUITE_COSTS Suite=n ...]       the COST of a suite's batches (ctest starts high costs first)
#     [TIMEOUT seconds]               per batch (default 600)
#     [ENVIRONMENT var=value ...]
#     [SUITE_ENVIRONMENT Suite=var=value ...] more of the environment for a suite's batches
#     [LAUNCHER command ...])         runs each batch as `command... <program> --gtest_filter=...`
#
# The batches are made when ctest runs, from the program's own list of its cases
# (`--gtest_list_tests`), and made again whenever the program is newer than the list. A
# suite's batches are named <Suite>/1, <Suite>/2, ... ("Engines/CheckTest/2" for a suite of
# parametrised cases); a failing case is named in the batch's output.

set(QUILLORY_TEST_BATCHES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestBatchesAdd.cmake)

function(quillory_test_batches target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "BATCH_SIZE;TIMEOUT" "SUITE_BATCH_SIZES;SUITE_COSTS;ENVIRONMENT;SUITE_ENVIRONMENT;LAUNCHER")
  if(NOT arg_BATCH_SIZE)
    set(arg_BATCH_SIZE 10)
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 600)
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(include_file ${base}_batches_include.cmake)
  set(tests_file ${base}_batches_tests.cmake)
  # The settings of the target's batches, written as CMake code that the script reads;
  # a changed setting rewrites this file and so makes the batches again.
  set(settings_file ${base}_batches_settings.cmake)
  set(settings "")
  foreach(name IN ITEMS BATCH_SIZE TIMEOUT SUITE_BATCH_SIZES SUITE_COSTS ENVIRONMENT SUITE_ENVIRONMENT LAUNCHER)
    string(APPEND settings "set(${name} [==[${arg_${name}}]==])\n")
  endforeach()
  file(GENERATE OUTPUT ${settings_file} CONTENT "${settings}")
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(PROGRAM [==[$<TARGET_FILE:${target}>]==])
if(EXISTS \"\${PROGRAM}\")
  if(NOT EXISTS [==[${tests_file}]==] OR
     \"\${PROGRAM}\" IS_NEWER_THAN [==[${tests_file}]==] OR
     [==[${settings_file}]==] IS_NEWER_THAN [==[${tests_file}]==] OR
     [==[${QUILLORY_TEST_BATCHES_SCRIPT}]==] IS_NEWER_THAN [==[${tests_file}]==])
    set(TARGET [==[${target}]==])
    set(WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(OUTPUT_FILE [==[${tests_file}]==])
    include([==[${settings_file}]==])
    include([==[${QUILLORY_TEST_BATCHES_SCRIPT}]==])
  endif()
  include([==[${tests_file}]==])
else()
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
