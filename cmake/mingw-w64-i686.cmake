# SPDX-License-Identifier: Apache-2.0
# 32-bit x86 Windows, cross-built with mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(XEL_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
