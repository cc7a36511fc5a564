# What every library that ships gets: on Windows a version resource from the
# project's one version number.
include_guard(GLOBAL)

# Makes `target` (a shared library of this directory) a library that ships,
# described as `description` in its Windows version resource.
function(xel_ship_library target description)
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
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_version>)
  endif()
endfunction()
