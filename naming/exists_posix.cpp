#include <sys/stat.h>

#include "mutf8.h"
#include "naming.h"

namespace xel {

bool nameExists(const std::string& name) {
    // A zero byte would cut the path short and test some other file.
    if (name.find('\0') != std::string::npos) return false;

    const std::string* path = &name;
    std::string decoded;
    if (!isAscii(name)) {
        std::u16string units;
        if (decodeModifiedUtf8(name, units)) {
            // Java refuses to open a path holding U+0000, so nothing can be there.
            if (units.find(u'\0') != std::u16string::npos) return false;
            decoded = encodeUtf8AsJavaIoDoes(units);
            path = &decoded;
        }
    }
    // lstat, not stat: a dangling symbolic link still occupies the name, and
    // writing through it would create a file somewhere else.
    struct stat status;
    return ::lstat(path->c_str(), &status) == 0;
}

}  // namespace xel
