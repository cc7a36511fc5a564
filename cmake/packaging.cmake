# What ships: two archives per platform, packed by cmake/pack-archive so that
# one commit gives the same bytes wherever and whenever it is packed.
#   libXelJNI-<version>-<platform>.zip (Windows) or .tar.gz (Linux):
#     bin/libXelJNI.dll or lib/libXelJNI.so, stripped; apart from it and
#     labelled, development-stand-in/ with our stand-in for the host's
#     libhostsvc, which a real installation takes from the host instead;
#     CHANGELOG.md.
#   libXelJNI-<version>-<platform>-debug.zip or .tar.gz: each library's debug
#     information as <library>.debug in the same tree, so that unpacked over
#     the first it lands beside its library, where gdb looks for the file
#     that the library's .gnu_debuglink names.
# `cmake --build <tree> --target archives` writes both into the build tree.
# The libraries are stripped as they are linked (cmake/shipped-library.cmake).
# Nothing ships from a sanitized or fuzzing build.
if(XEL_SANITIZE OR XEL_FUZZ)
  return()
endif()

if(WIN32)
  set(xel_library_dir bin)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(xel_platform win32)
  else()
    set(xel_platform win64)
  endif()
  set(xel_archive_type zip)
else()
  set(xel_library_dir lib)
  set(xel_platform linux-x86_64)
  set(xel_archive_type tar.gz)
endif()

install(PROGRAMS $<TARGET_FILE:XelJNI> DESTINATION ${xel_library_dir} COMPONENT runtime)
install(FILES $<TARGET_FILE:XelJNI>.debug DESTINATION ${xel_library_dir} COMPONENT debug)
if(TARGET hostsvc)
  install(PROGRAMS $<TARGET_FILE:hostsvc> DESTINATION development-stand-in COMPONENT runtime)
  install(FILES ${PROJECT_SOURCE_DIR}/hostsvc-standin/README.md DESTINATION development-stand-in COMPONENT runtime)
  install(FILES $<TARGET_FILE:hostsvc>.debug DESTINATION development-stand-in COMPONENT debug)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION . COMPONENT runtime)

set(xel_package_name libXelJNI-${PROJECT_VERSION}-${xel_platform})
set(xel_archive ${CMAKE_BINARY_DIR}/${xel_package_name}.${xel_archive_type})
set(xel_debug_archive ${CMAKE_BINARY_DIR}/${xel_package_name}-debug.${xel_archive_type})
set(stage ${CMAKE_BINARY_DIR}/package-stage)
add_custom_target(archives
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component runtime --prefix ${stage}/runtime/${xel_package_name}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component debug --prefix ${stage}/debug/${xel_package_name}
  COMMAND ${PROJECT_SOURCE_DIR}/cmake/pack-archive ${PROJECT_SOURCE_DIR} ${stage}/runtime ${xel_archive}
  COMMAND ${PROJECT_SOURCE_DIR}/cmake/pack-archive ${PROJECT_SOURCE_DIR} ${stage}/debug ${xel_debug_archive}
  COMMENT "Packing ${xel_package_name}"
  VERBATIM)
add_dependencies(archives XelJNI)
if(TARGET hostsvc)
  add_dependencies(archives hostsvc)
endif()
