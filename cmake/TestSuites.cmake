# Registers a GoogleTest binary with CTest as one entry per test suite, so that one process runs every
# test of a suite, or (with TESSARY_TEST_SHARDS, in the ci and release builds) as a fixed number of
# shards, so that a few processes run them all. The suites are not parsed from the sources: when CTest starts, the binary lists its
# own tests (cmake/ListTestSuites.cmake, only again once the binary changed), so every test in it is
# registered, whatever macro made it, and a new test file needs no edit here.
#
#   tessary_add_test_suites(TARGET
#     [SHARDS n]                  with TESSARY_TEST_SHARDS, n entries instead of one per suite
#     [EXCLUDE suite...]          suites registered on their own elsewhere (a process of their own)
#     [PROPERTIES name value...]) properties of every entry (set_tests_properties)
#
# An entry is named after its suite ("LSystemPlant", "Table/YarnCompileErrors"), or after its shard
# ("tessary_tests/shard-03-of-24": GoogleTest's GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX, which deal
# the binary's tests out in turn, so a suite's slow tests land in different shards), and runs with
# --gtest_brief=1: a failure prints its own full name (suite, test and table row) and nothing else,
# and CTest shows that output under the entry's name. Shards exist because a process of a sanitized
# test binary costs most of a second before its first test (the sanitizers register, and at exit the
# leak check scans, hundreds of megabytes of check-site records): one per suite, that start-up was
# more than half of the tests' time.
option(TESSARY_TEST_SHARDS "Register each test binary as a fixed number of shards instead of one entry per suite" OFF)
function(tessary_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SHARDS" "EXCLUDE;PROPERTIES")
  set(shards 0)
  if(TESSARY_TEST_SHARDS AND arg_SHARDS)
    set(shards ${arg_SHARDS})
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/test_suites")
  set(include_file "${dir}/${target}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
set(tessary_suites_binary [==[$<TARGET_FILE:${target}>]==])
set(tessary_suites_target [==[${target}]==])
set(tessary_suites_list [==[${dir}/${target}_suites.cmake]==])
set(tessary_suites_exclude [==[${arg_EXCLUDE}]==])
set(tessary_suites_shards ${shards})
set(tessary_suites_properties [==[${arg_PROPERTIES}]==])
set(tessary_suites_registration [==[${include_file}]==])
include([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ListTestSuites.cmake]==])
cmake_policy(POP)
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
