#include "workload.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "fake_jvm.h"
#include "linked_exports.h"

namespace fs = std::filesystem;

namespace xelbench {
namespace {

struct PathShape {
    const char* folders;
    const char* stem;
};

PathShape shapeOf(Shape s) {
    switch (s) {
        case Shape::Short: return {"/parts", "bracket"};
        case Shape::Long:
            return {"/customer-projects/2024-q3-drivetrain/assemblies-and-subassemblies/left-front-housing"
                    "/revision-c-released/checked-by-design-office",
                    "housing-left-front-assembly-with-bearing-seat-and-cover-revision-c"};
        case Shape::NonAscii:
            return {"/entw\xC3\xBCrfe-\xF0\x9F\x98\x80", "zahnradgeh\xC3\xA4use-\xC3\x98"
                                                         "40-\xF0\x9F\x98\x80"};
    }
    return {"", ""};
}

void touch(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    ::close(fd);
}

}  // namespace

const char* nameOf(Export e) {
    switch (e) {
        case Export::OutFileName: return "getOutFileName";
        case Export::V5OutFileName: return "getV5OutFileName";
        case Export::UpdateNameOfV5File: return "updateNameOfV5File";
    }
    return "?";
}

jstring callExport(Export e, JNIEnv* env, jstring first, jstring second) {
    return testsupport::callExport(nameOf(e), env, first, second);
}

const char* nameOf(Shape s) {
    switch (s) {
        case Shape::Short: return "short";
        case Shape::Long: return "long";
        case Shape::NonAscii: return "non-ascii";
    }
    return "?";
}

TakenNames::TakenNames(Export e, Shape s, int k) {
    const PathShape shape = shapeOf(s);
    const std::string folder = scratch_.folder().string() + shape.folders;
    fs::create_directories(folder);
    const std::string stem = folder + "/" + shape.stem;

    std::string base;
    char separator = '-';
    std::string extension = ".prt";
    std::string input;
    switch (e) {
        case Export::OutFileName:
            input = stem + ".prt.7";
            base = stem + "_proe7";
            separator = '_';
            break;
        case Export::V5OutFileName:
            input = stem + ".CATPart";
            base = stem + "_CATPart";
            break;
        case Export::UpdateNameOfV5File: {
            input = folder + "/in\\" + shape.stem + ".prt";
            const std::string outDir = folder + "/out";
            base = outDir + "\\" + shape.stem;
            extension = ".CATProduct";
            // The host is handed JNI's bytes as they are, so the part file
            // lies where those bytes point; outside the BMP that is another
            // spelling than the file system's.
            const std::string asHanded = fakejvm::toModifiedUtf8(input);
            fs::create_directories(fs::path(asHanded).parent_path());
            std::FILE* part = std::fopen(asHanded.c_str(), "wb");
            if (part == nullptr) throw std::runtime_error("cannot create " + asHanded);
            std::fputs("instance bearing\n", part);
            std::fclose(part);
            outDir_ = fakejvm::toModifiedUtf8(outDir);
            break;
        }
    }

    candidates_.push_back(base + extension);
    for (int n = 1; n <= k; ++n) candidates_.push_back(base + separator + std::to_string(n) + extension);
    for (int n = 0; n < k; ++n) touch(candidates_[n]);

    input_ = fakejvm::toModifiedUtf8(input);
    ruled_ = fakejvm::toModifiedUtf8(candidates_.front());
    expected_ = fakejvm::toModifiedUtf8(candidates_.back());
}

}  // namespace xelbench
