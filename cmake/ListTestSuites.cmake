# Run by CTest (through the directory's TEST_INCLUDE_FILES, set by tessary_add_test_suites): registers
# one entry per test suite of tessary_suites_binary, or tessary_suites_shards entries when that is not
# 0. For suites, the binary lists its tests with --gtest_list_tests; the entries are kept in
# tessary_suites_list and made again only when the binary (or this registration) is newer than that
# file.
if(NOT EXISTS "${tessary_suites_binary}")
  # Not built: one entry that fails and says so, rather than a run that silently holds none of its tests.
  add_test("${tessary_suites_target}_NOT_BUILT" "${tessary_suites_binary}")
  return()
endif()

# The entry's properties: the binary's own, then its label.
function(tessary_suites_entry_properties out name)
  set(text "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${tessary_suites_target}]==]")
  foreach(p IN LISTS tessary_suites_properties)
    string(APPEND text " [==[${p}]==]")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(tessary_suites_shards GREATER 0)
  # Shard i of n: GoogleTest runs every test whose place in the (filtered) list is i modulo n.
  set(filter "")
  foreach(suite IN LISTS tessary_suites_exclude)
    string(APPEND filter ":${suite}.*")
  endforeach()
  set(arguments --gtest_brief=1)
  if(filter)
    string(SUBSTRING "${filter}" 1 -1 filter)
    list(PREPEND arguments "--gtest_filter=-${filter}")
  endif()
  math(EXPR last "${tessary_suites_shards} - 1")
  foreach(i RANGE ${last})
    math(EXPR number "${i} + 1")
    string(LENGTH "${tessary_suites_shards}" width)
    string(LENGTH "${number}" length)
    while(length LESS width)
      string(PREPEND number "0")
      string(LENGTH "${number}" length)
    endwhile()
    set(name "${tessary_suites_target}/shard-${number}-of-${tessary_suites_shards}")
    add_test("${name}" "${tessary_suites_binary}" ${arguments})
    tessary_suites_entry_properties(properties "${name}")
    cmake_language(EVAL CODE "${properties} ENVIRONMENT_MODIFICATION [==[GTEST_TOTAL_SHARDS=set:${tessary_suites_shards};GTEST_SHARD_INDEX=set:${i}]==])")
  endforeach()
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
        tessary_suites_entry_properties(properties "${suite}")
        string(APPEND entries "${properties})\n")
      endif()
    endif()
  endforeach()
  file(WRITE "${tessary_suites_list}" "${entries}")
endif()
include("${tessary_suites_list}")
