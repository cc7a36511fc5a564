# SPDX-License-Identifier: Apache-2.0
# One commit builds to the same bytes wherever and whenever it is built, so
# that anyone can check that a shipped library comes from it
# (tests/shipping/check-reproducible). No path of the build machine reaches
# a binary: the debug information and __FILE__ name sources relative to the
# source tree, so gdb run in a checkout of the commit finds them. No time
# stamp does either: a PE header's is left at zero, and the archives take
# the commit's time (scripts/pack-archive).
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
                    "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
if(WIN32)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
