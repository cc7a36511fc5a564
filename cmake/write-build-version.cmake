# SPDX-License-Identifier: Apache-2.0
# Writes the version this build ships as into OUTPUT_DIR (see
# cmake/build-version.cmake, whose target runs it at every build).
#   cmake -DSOURCE_DIR=DIR -DPROJECT_VERSION=X.Y.Z -DOUTPUT_DIR=DIR -P write-build-version.cmake
execute_process(COMMAND ${SOURCE_DIR}/scripts/release-version ${SOURCE_DIR} ${PROJECT_VERSION}
                OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "scripts/release-version cannot name this build (it says why above)")
endif()
set(commit unknown)
if(EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --verify -q HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
# Anything but the plain project version is a snapshot: dev.N, dirty, no git.
if(version STREQUAL PROJECT_VERSION)
  set(prerelease 0)
else()
  set(prerelease 1)
endif()

function(write_if_changed file content)
  file(WRITE ${file}.new "${content}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
write_if_changed(${OUTPUT_DIR}/version.txt "Version: ${version}\nCommit: ${commit}\n")
write_if_changed(${OUTPUT_DIR}/xel_build_version.h "\
// Made by cmake/write-build-version.cmake: the version this build ships as.
#define XEL_BUILD_VERSION \"${version}\"
#define XEL_BUILD_COMMIT \"${commit}\"
#define XEL_BUILD_PRERELEASE ${prerelease}
")
