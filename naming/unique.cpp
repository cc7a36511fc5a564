// SPDX-License-Identifier: Apache-2.0
#include <cstdio>
#include <cstdlib>

#include "naming.h"

namespace xel {

void endWithoutFreeName(const NameString& name) {
    // Callers write to whatever name they are given, so returning a taken one
    // would destroy a customer's file; stopping the conversion is the lesser harm.
    std::printf("+++ Error: Too many files with the same name as the output part already exist.\n"
                "           Output name is '%s'\n",
                name.c_str());
    std::exit(1);
}

}  // namespace xel
