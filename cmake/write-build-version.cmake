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
# An installer replaces a DLL only by one whose four numbers are higher, so
# the fourth tells a snapshot from the release it leads up to: 65535, the
# highest a number holds, for a release; for a snapshot its count of commits
# since the last tag, which grows with each commit, held below that (and 0
# without git). Every snapshot of X.Y.Z then sorts after the releases before
# X.Y.Z, whose first three numbers are lower, and before X.Y.Z itself.
if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "the project's version '${PROJECT_VERSION}' is not three numbers, X.Y.Z")
endif()
string(REPLACE "." "," file_version ${PROJECT_VERSION})
if(version STREQUAL PROJECT_VERSION)
  set(prerelease 0)
  string(APPEND file_version ",65535")
else()
  set(prerelease 1)
  set(commits 0)
  if(version MATCHES "-dev\\.([0-9]+)\\+")
    set(commits ${CMAKE_MATCH_1})
    # Past 65534 commits since a tag, later snapshots no longer sort after earlier ones.
    string(LENGTH "${commits}" digits)
    if(digits GREATER 5 OR commits GREATER 65534)
      set(commits 65534)
    endif()
  endif()
  string(APPEND file_version ",${commits}")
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
#define XEL_BUILD_FILE_VERSION ${file_version}
")
