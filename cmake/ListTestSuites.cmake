# Run by CTest (through the directory's TEST_INCLUDE_FILES, set by tessary_add_test_suites): registers
# one entry per test suite of tessary_suites_binary. The binary lists its tests with
# --gtest_list_tests; the entries are kept in tessary_suites_list and made again only when the binary
# (or this registration) is newer than that file.
if(NOT EXISTS "${tessary_suites_binary}")
  # Not built: one entry that fails and says so, rather than a run that silently holds none of its tests.
  add_test("${tessary_suites_target}_NOT_BUILT" "${tessary_suites_binary}")
  return()
endif()

if(NOT EXISTS "${tessary_suites_list}" OR "${tessary_suites_binary}" IS_NEWER_THAN "${tessary_suites_list}"
   OR "${tessary_suites_registration}" IS_NEWER_THAN "${tessary_suites_list}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${tessary_suites_list}")
  execute_process(COMMAND "${tessary_suites_binary}" --gtest_list_tests
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${tessary_suites_binary} --gtest_list_tests failed (${result}):\n${listing}${errors}")
  endif()
  set(entries "")
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # A suite's line starts in the first column and ends with "." (a typed suite adds "  # TypeParam = ...");
    # its tests follow, indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT suite IN_LIST tessary_suites_exclude)
        string(APPEND entries "add_test([==[${suite}]==] [==[${tessary_suites_binary}]==] [==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n")
        string(APPEND entries "set_tests_properties([==[${suite}]==] PROPERTIES LABELS [==[${tessary_suites_target}]==]")
        foreach(p IN LISTS tessary_suites_properties)
          string(APPEND entries " [==[${p}]==]")
        endforeach()
        string(APPEND entries ")\n")
      endif()
    endif()
  endforeach()
  file(WRITE "${tessary_suites_list}" "${entries}")
endif()
include("${tessary_suites_list}")
