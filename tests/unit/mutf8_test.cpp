#include <gtest/gtest.h>

#include <string>

#include "mutf8.h"

namespace {

// The test reads whole words where it can, so a high byte must be found in
// every position of a word, in the tail after the last word, and not be
// made up where there is none.
TEST(IsAscii, FindsAHighByteAnywhere) {
    for (std::size_t length = 0; length <= 20; ++length) {
        SCOPED_TRACE(length);
        EXPECT_TRUE(xel::isAscii(std::string(length, '\x7F')));
        for (std::size_t at = 0; at < length; ++at) {
            for (const char high : {'\x80', '\xC3', '\xFF'}) {
                std::string bytes(length, 'a');
                bytes[at] = high;
                EXPECT_FALSE(xel::isAscii(bytes)) << "high byte at " << at;
            }
        }
    }
}

}  // namespace
