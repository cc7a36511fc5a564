// SPDX-License-Identifier: Apache-2.0
#include "java_io_paths.h"

namespace xel {

bool isNormalUnixPath(std::string_view path) {
    return path.find("//") == std::string_view::npos && (path.size() <= 1 || path.back() != '/');
}

void normalizeUnixPath(std::string_view path, std::pmr::string& out) {
    // Most paths are normal already; java.io, too, looks before it rewrites.
    if (isNormalUnixPath(path)) {
        out.assign(path);
        return;
    }
    out.clear();
    out.reserve(path.size());
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == '/') --end;
    if (end == 0 && !path.empty()) {
        out += '/';
        return;
    }
    for (std::size_t i = 0; i < end; ++i)
        if (path[i] != '/' || i == 0 || path[i - 1] != '/') out += path[i];
}

}  // namespace xel
