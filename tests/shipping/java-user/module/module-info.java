// SPDX-License-Identifier: Apache-2.0
module example.modular {
    requires com.xel.runtime;
}
