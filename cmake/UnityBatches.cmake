# Unity builds in batches: the sources of TARGET are compiled up to BATCH files per translation unit,
# so they share their headers and the code of the inline functions and templates they all use.
#
#   tessary_unity_batches(TARGET BATCH n
#     [ACROSS_FOLDERS]        batches take the files in order whatever their folder (fewer, fuller
#                             batches; a new file moves the files after it to other batches); without
#                             it, a batch holds files of one folder only
#     [ALONE file...]         files (relative to the source folder) compiled on their own: each gives a
#                             name of its own file scope that another file of its batch also gives
#     [ALONE_MATCHING regex]) files whose relative path matches, compiled on their own too
#
# Sources with options or definitions of their own are compiled alone by CMake itself.
function(tessary_unity_batches target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ACROSS_FOLDERS" "BATCH;ALONE_MATCHING" "ALONE")
  get_target_property(sources ${target} SOURCES)
  foreach(f IN LISTS sources)
    if(NOT f MATCHES "\\.cpp$")
      continue()
    endif()
    file(RELATIVE_PATH relative "${CMAKE_CURRENT_SOURCE_DIR}" "${f}")
    if(relative IN_LIST arg_ALONE OR (arg_ALONE_MATCHING AND relative MATCHES "${arg_ALONE_MATCHING}"))
      set_source_files_properties("${f}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    endif()
    get_filename_component(folder "${relative}" DIRECTORY)
    if(arg_ACROSS_FOLDERS)
      set(folder "all")
    endif()
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${arg_BATCH}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties("${f}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${target}_${key}_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A class in an anonymous namespace used by a class of the file is, in a batch, a type of an included
  # file, which GCC takes for a header's type used across files.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
