# SPDX-License-Identifier: Apache-2.0
# What ships: two archives per platform, packed by scripts/pack-release so
# that one commit gives the same bytes wherever and whenever it is packed.
#   libXelJNI-<version>-<platform>.zip (Windows) or .tar.gz (Linux):
#     bin/libXelJNI.dll or lib/libXelJNI.so, stripped; java/xeljni.jar (the
#     class the library serves, the self-test, and that library, which the
#     class loads where no other is named) and java/xeljni-sources.jar
#     (scripts/pack-java); apart from them and labelled,
#     development-stand-in/ with our stand-in for the host's libhostsvc,
#     which a real installation takes from the host instead; LICENSE,
#     CHANGELOG.md and BUILDINFO, the build record.
#   libXelJNI-<version>-<platform>-debug.zip or .tar.gz: each library's debug
#     information as <library>.debug in the same tree, so that unpacked over
#     the first it lands beside its library, where gdb looks for the file
#     that the library's .gnu_debuglink names; LICENSE and BUILDINFO too.
# <version> is the project's version on a commit tagged v<version>, and a
# snapshot's name otherwise: the one the build gave its libraries
# (cmake/build-version.cmake).
# `cmake --build <tree> --target archives` writes both into the build tree;
# `sh <tree>/pack-archives FOLDER` into another folder (the tests do), and
# `sh <tree>/pack-archives --java FOLDER ARCHIVE...` the Java artifact of
# platform archives, with the Maven repository (scripts/release packs it of
# all three).
# The libraries are stripped as they are linked (cmake/shipped-library.cmake).
# Nothing ships from a sanitized or fuzzing build, nor without a JDK.
if(XEL_SANITIZE OR XEL_FUZZ)
  return()
endif()
if(NOT TARGET xeljni)
  message(STATUS "No JDK: the archives, which carry the jar, cannot be packed")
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
install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT debug)

# The tools whose Debian packages BUILDINFO names: whatever made the bytes
# (on Linux zig, which BUILDINFO names apart).
set(xel_tools ${CMAKE_CXX_COMPILER} ${CMAKE_LINKER} ${CMAKE_OBJCOPY} ${Java_JAVAC_EXECUTABLE} ${Java_JAR_EXECUTABLE}
    ${CMAKE_COMMAND} ${CMAKE_MAKE_PROGRAM})
if(WIN32)
  list(APPEND xel_tools ${CMAKE_RC_COMPILER})
endif()
list(JOIN xel_tools " " xel_tools)
# A file of its own, so that the tests pack into folders of theirs.
set(xel_pack_archives ${CMAKE_BINARY_DIR}/pack-archives)
file(GENERATE OUTPUT ${xel_pack_archives} CONTENT "#!/bin/sh
# Made by cmake/packaging.cmake: packs this build tree's two archives into
# the folder given, with scripts/pack-release.
#   sh pack-archives FOLDER
XEL_SOURCE_DIR='${PROJECT_SOURCE_DIR}'
XEL_BUILD_DIR='${CMAKE_BINARY_DIR}'
XEL_PROJECT_VERSION='${PROJECT_VERSION}'
XEL_BUILD_VERSION_FILE='${XEL_BUILD_VERSION_FILE}'
XEL_PLATFORM='${xel_platform}'
XEL_LIBRARY_DIR='${xel_library_dir}'
XEL_ARCHIVE_TYPE='${xel_archive_type}'
XEL_JAR='$<TARGET_PROPERTY:xeljni,JAR_FILE>'
XEL_JAR_SOURCES='${XEL_JAR_SOURCES}'
XEL_JAR_MANIFEST='${XEL_JAR_MANIFEST}'
XEL_JAVADOC='${XEL_JAVADOC}'
XEL_MODULE_INFO='${XEL_MODULE_INFO}'
XEL_JAVA_RELEASE='${XEL_JAVA_RELEASE}'
XEL_TOOLS='${xel_tools}'
XEL_CMAKE='${CMAKE_COMMAND}'
XEL_ZIG_HOME='${XEL_ZIG_HOME}'
export XEL_SOURCE_DIR XEL_BUILD_DIR XEL_PROJECT_VERSION XEL_BUILD_VERSION_FILE XEL_PLATFORM XEL_LIBRARY_DIR XEL_ARCHIVE_TYPE XEL_JAR XEL_JAR_SOURCES XEL_TOOLS XEL_CMAKE
export XEL_ZIG_HOME
export XEL_JAR_MANIFEST XEL_JAVADOC XEL_JAVA_RELEASE XEL_MODULE_INFO
exec '${PROJECT_SOURCE_DIR}/scripts/pack-release' \"$@\"
")
add_custom_target(archives
  COMMAND sh ${xel_pack_archives} ${CMAKE_BINARY_DIR}
  COMMENT "Packing libXelJNI for ${xel_platform}"
  VERBATIM)
add_dependencies(archives XelJNI xeljni xeljni_javadoc)
if(TARGET hostsvc)
  add_dependencies(archives hostsvc)
endif()
