# SPDX-License-Identifier: Apache-2.0
# Linux x86-64 as it ships: built by zig 0.11's clang 16 against glibc 2.17,
# with zig's libc++, libc++abi and libunwind linked into each program and
# library. The library then asks glibc for no symbol version newer than 2.17
# and needs no C++ runtime on the machine, so it loads wherever a JDK 17
# runs (CentOS 7, RHEL 8, Debian 11 and later). The programs run here as
# built: nothing in this build is a cross build.
#
# scripts/install-deps core fetches zig into /opt/xeljni or, for a user
# without root, ~/.cache/xeljni; XEL_ZIG_HOME names another folder of it.
set(XEL_ZIG_TARGET x86_64-linux-gnu.2.17)
set(xel_zig_folder zig-linux-x64-0.11.0)
if(NOT XEL_ZIG_HOME)
  foreach(folder /opt/xeljni/${xel_zig_folder} $ENV{HOME}/.cache/xeljni/${xel_zig_folder})
    if(EXISTS ${folder}/xeljni-toolchain.txt)
      set(XEL_ZIG_HOME ${folder})
      break()
    endif()
  endforeach()
endif()
if(NOT EXISTS "${XEL_ZIG_HOME}/xeljni-toolchain.txt")
  message(FATAL_ERROR "No ${xel_zig_folder} in /opt/xeljni or ~/.cache/xeljni: scripts/install-deps core fetches it")
endif()
set(XEL_ZIG_HOME ${XEL_ZIG_HOME} CACHE PATH "The zig toolchain that builds this tree (scripts/install-deps core)")

# zig links with its own lld; binutils' tools read and write what it makes.
set(CMAKE_LINKER ${XEL_ZIG_HOME}/zig)
find_program(CMAKE_AR NAMES ar REQUIRED)
find_program(CMAKE_RANLIB NAMES ranlib REQUIRED)
find_program(CMAKE_OBJCOPY NAMES objcopy REQUIRED)
find_program(CMAKE_NM NAMES nm REQUIRED)

get_property(xel_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT xel_in_try_compile)
  # CMake takes a compiler as one program: the build tree gets two of its
  # own, which run zig through scripts/zig-driver. zig's cache holds the
  # C++ runtime it builds once for every tree: the user's, which
  # scripts/release keeps as it keeps HOME, or without a home to write in
  # the tree's own. It is ours alone, so that nothing but
  # scripts/zig-driver, which links in /, ever builds what it holds.
  set(xel_zig_cache $ENV{HOME}/.cache/xeljni/zig-cache)
  execute_process(COMMAND sh -c "[ -n \"$HOME\" ] && mkdir -p \"$1\" && [ -w \"$1\" ]" sh ${xel_zig_cache}
                  RESULT_VARIABLE xel_unwritable OUTPUT_QUIET ERROR_QUIET)
  if(xel_unwritable)
    set(xel_zig_cache ${CMAKE_BINARY_DIR}/zig-cache)
  endif()
  get_filename_component(xel_zig_driver ${CMAKE_CURRENT_LIST_DIR}/../scripts/zig-driver ABSOLUTE)
  foreach(driver cc c++)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zig/${driver} @ONLY CONTENT "#!/bin/sh
# Made by cmake/zig-linux-x86_64.cmake: zig's ${driver} for ${XEL_ZIG_TARGET}.
ZIG_GLOBAL_CACHE_DIR='${xel_zig_cache}' ZIG_LOCAL_CACHE_DIR='${xel_zig_cache}'
export ZIG_GLOBAL_CACHE_DIR ZIG_LOCAL_CACHE_DIR
exec '${xel_zig_driver}' '${XEL_ZIG_HOME}/zig' ${driver} ${XEL_ZIG_TARGET} \"$@\"
")
    file(CHMOD ${CMAKE_BINARY_DIR}/zig/${driver} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()

  # What zig 0.11 gets wrong for glibc 2.17, put right in an archive that
  # every link takes before zig's own libraries, so that its definitions are
  # the ones linked:
  # - libc++'s src/memory_resource.cpp, which zig leaves out of its libc++
  #   (src/experimental/memory_resource.cpp, built instead, names its object
  #   file alike), so that std::pmr's get_default_resource, memory_resource
  #   and monotonic_buffer_resource are missing and a library that uses them
  #   does not load; built from zig's own sources with the flags zig builds
  #   the rest of libc++ with;
  # - the stat family (cmake/zig-glibc-stat.c), whose copies in zig set an
  #   errno of their own.
  # libc++'s is built in /, as zig builds the rest (scripts/zig-driver).
  set(xel_libcxx ${XEL_ZIG_HOME}/lib/libcxx)
  set(xel_fixes ${CMAKE_BINARY_DIR}/zig/libzig-fixes)
  set(xel_stat ${CMAKE_CURRENT_LIST_DIR}/zig-glibc-stat.c)
  # Made again when the stat source or the toolchain changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${xel_stat})
  set(xel_made_by ${xel_fixes}.made-by)
  if(EXISTS ${xel_made_by})
    file(READ ${xel_made_by} xel_made_by_then)
  endif()
  if(NOT xel_made_by_then STREQUAL XEL_ZIG_HOME OR NOT EXISTS ${xel_fixes}.a OR ${xel_stat} IS_NEWER_THAN ${xel_fixes}.a)
    execute_process(COMMAND ${CMAKE_BINARY_DIR}/zig/c++ -c -std=c++20 -O2 -g -fPIC -funwind-tables -fvisibility=hidden
                            -fvisibility-inlines-hidden -faligned-allocation -DNDEBUG -D_LIBCPP_BUILDING_LIBRARY
                            -D_LIBCPP_HAS_NO_PRAGMA_SYSTEM_HEADER -DLIBCXX_BUILDING_LIBCXXABI
                            -D_LIBCPP_DISABLE_NEW_DELETE_DEFINITIONS -I${xel_libcxx}/src
                            ${xel_libcxx}/src/memory_resource.cpp -o ${xel_fixes}-memory-resource.o
                    COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY /)
    # Named in its debug information as cmake/reproducible.cmake names ours.
    get_filename_component(xel_source ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
    execute_process(COMMAND ${CMAKE_BINARY_DIR}/zig/cc -c -std=c11 -O2 -g -fPIC -Wall -Wextra -Wpedantic -Werror
                            -ffile-prefix-map=${xel_source}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}=.
                            ${xel_stat} -o ${xel_fixes}-stat.o
                    COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    file(REMOVE ${xel_fixes}.a)
    execute_process(COMMAND ${CMAKE_AR} qcD ${xel_fixes}.a ${xel_fixes}-memory-resource.o ${xel_fixes}-stat.o
                    COMMAND_ERROR_IS_FATAL ANY)
    file(WRITE ${xel_made_by} ${XEL_ZIG_HOME})
  endif()
  # Named as a file that every target links, so that a change relinks them.
  link_libraries(${xel_fixes}.a)

  # A try_compile project takes the compilers its parent found.
  set(CMAKE_C_COMPILER ${CMAKE_BINARY_DIR}/zig/cc)
  set(CMAKE_CXX_COMPILER ${CMAKE_BINARY_DIR}/zig/c++)
endif()

# CMake's look at the compilers links nothing: zig's first link of a kind,
# a program or a library, builds the C++ runtime for it (some 20 s), and
# ./xelname links libraries alone. With the target named, CMake tells the
# compiler from an object file; every compile names the target once more.
set(CMAKE_C_COMPILER_TARGET ${XEL_ZIG_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${XEL_ZIG_TARGET})
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# valgrind 3.19 reads DWARF 4, not the 5 that clang 16 can write.
set(CMAKE_C_FLAGS_INIT -gdwarf-4)
set(CMAKE_CXX_FLAGS_INIT -gdwarf-4)

# Debian's GoogleTest is built for libstdc++; the tests build its sources.
set(XEL_GOOGLETEST_FROM_SOURCE ON)
