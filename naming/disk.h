// SPDX-License-Identifier: Apache-2.0
// The search against the real file system, one file per platform.
#pragma once

#include "naming.h"

namespace xel {

/// findFreeName with the platform's existence test, which spells each
/// search's base for the file system once. Storage comes from `name`'s
/// allocator.
bool findFreeNameOnDisk(NameString& name, OutputKind kind, SuffixStyle style);

}  // namespace xel
