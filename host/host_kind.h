// SPDX-License-Identifier: Apache-2.0
// What the host application says about a part, reduced to the one answer
// the naming needs: is the exported file a V5 part or a V5 product?
#pragma once

#include "naming.h"

namespace xel {

/// kV5Product when the host listed the part successfully (status 0) and
/// found at least one component instance; kV5Part for anything else, a
/// failure of any kind included.
///   status 0, count 3   -> kV5Product
///   status 0, count 0   -> kV5Part
///   status 0, count -1  -> kV5Part
///   status 5, count 3   -> kV5Part
OutputKind kindForChildren(int status, int count);

/// Starts the host's services, sets up its component module (both again on
/// every call, never shut down) and asks how many component instances the
/// part file holds. The path goes to the host exactly as given.
OutputKind askHostForKind(const char* partPath);

}  // namespace xel
