// SPDX-License-Identifier: Apache-2.0
// The stand-in host library is C to its caller: whatever fails inside it,
// no C++ exception may leave its three functions. Its log is best effort.
#include <gtest/gtest.h>

#include <string>

#include "allocations.h"
#include "environment.h"
#include "hostsvc.h"
#include "scratch_folder.h"

namespace {

TEST(StandIn, LetsNoExceptionOutWhenMemoryRunsShort) {
    const testsupport::ScratchFolder scratch;
    scratch.writePart("part.prt", 2);
    const std::string part = scratch.path("part.prt");
    testenv::setVariable("HOSTSVC_STANDIN_LOG", scratch.path("calls.log").c_str());
    char program[] = "relayOut";
    char* argv[] = {program, nullptr};
    for (std::size_t n = 1;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        int count = -1;
        int status = -1;
        testsupport::watchAllocations(n);
        EXPECT_NO_THROW({
            HSV_start_program(1, argv);
            CMP_setup();
            status = CMP_get_children(part.c_str(), &count, nullptr, nullptr, nullptr);
        });
        testsupport::stopWatching();
        EXPECT_EQ(status, 0) << "only the log may suffer";
        EXPECT_EQ(count, 2);
        if (!testsupport::allocationFailed()) {
            EXPECT_GT(n, 1u) << "no allocation was reached, so nothing was shown";
            break;
        }
    }
    testenv::unsetVariable("HOSTSVC_STANDIN_LOG");
}

}  // namespace
