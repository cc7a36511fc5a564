# SPDX-License-Identifier: Apache-2.0
# What every library that ships gets: the version it ships as
# (cmake/build-version.cmake), as a string that `strings` finds and on
# Windows in a version resource, and on every platform its debug information
# split off at link time.
include_guard(GLOBAL)

# Makes `target` (a shared library of this directory) a library that ships,
# described as `description` in its Windows version resource.
#
# Every link moves the library's debug information to <library>.debug beside
# it and leaves the library stripped, with a .gnu_debuglink to that file:
# the build tree tests the very bytes that ship, and gdb, valgrind and perf
# still find the symbols. A sanitized or fuzzing build ships nothing and
# keeps its symbols in place, where the sanitizers' reports look for them.
function(xel_ship_library target description)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/version-string.cpp)
  target_include_directories(${target} PRIVATE ${XEL_BUILD_VERSION_DIR})
  add_dependencies(${target} xel_build_version)
  if(WIN32)
    # Both architectures' DLLs have one name; the description tells them apart.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(xel_description "${description} (32-bit x86 Windows)")
    else()
      set(xel_description "${description} (64-bit x86 Windows)")
    endif()
    get_target_property(xel_internal_name ${target} OUTPUT_NAME)
    if(NOT xel_internal_name)
      set(xel_internal_name ${target})
    endif()
    set(xel_internal_name ${CMAKE_SHARED_LIBRARY_PREFIX}${xel_internal_name})
    set(xel_file_name ${xel_internal_name}${CMAKE_SHARED_LIBRARY_SUFFIX})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
    # Compiled on its own, so that the target's compiler options (warnings,
    # which windres does not take) never reach the resource compiler.
    add_library(${target}_version OBJECT ${rc})
    target_include_directories(${target}_version PRIVATE ${XEL_BUILD_VERSION_DIR})
    add_dependencies(${target}_version xel_build_version)
    # windres names no header it reads, so the build is told which one.
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${XEL_BUILD_VERSION_HEADER})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_version>)
  endif()

  if(NOT XEL_SANITIZE AND NOT XEL_FUZZ)
    # objcopy writes a PE header anew, with the time SOURCE_DATE_EPOCH gives
    # or else the current one: zero, as the linker leaves it.
    set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${objcopy} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
      COMMAND ${objcopy} --strip-all --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()
