# SPDX-License-Identifier: Apache-2.0
# The version this build ships as, which every shipped binary and archive
# carries: the project's version on a commit with the annotated tag
# v<version>, a snapshot's longer name anywhere else (scripts/release-version).
# It is worked out at every build, not once when the tree is configured, so
# that a commit made since never leaves binaries named for the one before;
# each file is rewritten only when the version changes, so an unchanged
# checkout rebuilds nothing.
#   XEL_BUILD_VERSION_FILE    "Version:" and "Commit:" lines, for the packing
#   XEL_BUILD_VERSION_HEADER  the same as C macros, for the libraries and
#                             their version resources (xel_build_version.h)
#   xel_build_version         the target that writes both; whatever reads
#                             them depends on it
include_guard(GLOBAL)
set(XEL_BUILD_VERSION_DIR ${CMAKE_BINARY_DIR}/build-version)
set(XEL_BUILD_VERSION_FILE ${XEL_BUILD_VERSION_DIR}/version.txt)
set(XEL_BUILD_VERSION_HEADER ${XEL_BUILD_VERSION_DIR}/xel_build_version.h)
add_custom_target(xel_build_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DPROJECT_VERSION=${PROJECT_VERSION}
          -DOUTPUT_DIR=${XEL_BUILD_VERSION_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/write-build-version.cmake
  BYPRODUCTS ${XEL_BUILD_VERSION_FILE} ${XEL_BUILD_VERSION_HEADER}
  COMMENT "Naming the version this build ships as"
  VERBATIM)
