// SPDX-License-Identifier: Apache-2.0
// The case table (java/src/com/xel/selftest/naming.tsv, which the
// self-test ships) read for the C++ runners, with every string as the
// modified UTF-8 that JNI hands the library. The table's header is the one
// statement of its format; the self-test's reader (com.xel.selftest.CaseTable)
// follows it too, so a change to the format is a change to both.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

/// One thing the case's folder holds before the call.
struct Entry {
    enum class Kind { kFile, kFolder, kLink };
    Kind kind;
    std::string name;    // modified UTF-8, relative to the case's folder
    std::string target;  // a link's target, exactly as the link holds it
};

struct Case {
    int line;  // in the table, for messages
    std::string what;
    std::string method;
    std::optional<std::string> arg1;  // nullopt for <null>
    std::optional<std::string> arg2;
    std::optional<int> instances;  // a part file at arg1 with this many instances
    std::vector<Entry> before;
    std::optional<std::string> want;
    std::string where;  // empty, or the one platform word the case holds on
};

/// The table's text of one string, with its escapes, as the table's header
/// states them, undone; as modified UTF-8. Throws std::invalid_argument on
/// a malformed escape.
std::string decodeTableText(std::string_view text);

/// Every case of the table in `file`, with `{thread}` replaced by
/// `threadWord` first (the stress runs' call list uses it). Throws
/// std::runtime_error naming the line of a malformed case.
std::vector<Case> readCaseTable(const std::string& file, const std::string& threadWord = "");

}  // namespace testsupport
