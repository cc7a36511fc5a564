# SPDX-License-Identifier: Apache-2.0
# Shared part of the Windows cross builds with Debian's mingw-w64. The
# including file sets XEL_MINGW_TRIPLET and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)

# The posix threading flavour gives the full C++ library (GoogleTest uses
# its threads); its winpthread is linked in statically like everything else.
set(CMAKE_C_COMPILER ${XEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${XEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${XEL_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${XEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A bare Windows machine has no libstdc++-6.dll, libgcc_s_*.dll or
# libwinpthread-1.dll; with -static the import tables name only system DLLs
# and the DLLs of this project (their import libraries are linked by path).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

# Tests run under wine, in a wine prefix of the build tree's own, so that a
# build never reads or changes the user's ~/.wine.
get_filename_component(xel_wine_run ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${xel_wine_run} ${CMAKE_BINARY_DIR}/wine-prefix)
# Made by running the emulator with no program; the build does so up front.
set(XEL_EMULATOR_READY ${CMAKE_BINARY_DIR}/wine-prefix/.ready)
