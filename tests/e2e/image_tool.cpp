// The end-to-end test's hands on the image's bytes:
//   image_tool make PATH LENGTH SEED           writes a recognized image
//   image_tool expect PATH LENGTH SEED [BRAND] checks that PATH holds that
//       image unchanged, or with BRAND's block (a selector caption, e.g.
//       "DigiClass") in the slot and every other byte unchanged
// Exit status 0 when all is as said; 1 with the reason on stderr otherwise.

#include "conversion/BrandCatalogue.h"
#include "PayloadResource.h"
#include "TestFiles.h"

#include <algorithm>
#include <cstdio>
#include <string>

using testfiles::Bytes;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: image_tool make PATH LENGTH SEED | expect PATH LENGTH SEED [BRAND]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5)
        return usage();
    const std::string command = argv[1], path = argv[2];
    const Bytes original = testfiles::recognizedImage(std::stoul(argv[3]), static_cast<std::uint32_t>(std::stoul(argv[4])));
    if (command == "make" && argc == 5) {
        testfiles::writeFile(path, original);
        return 0;
    }
    if (command != "expect" || argc > 6)
        return usage();

    Bytes expected = original;
    if (argc == 6) {
        const conversion::BrandEntry *brand = nullptr;
        for (const conversion::BrandEntry &entry : conversion::kBrandCatalogue)
            if (entry.name == argv[5])
                brand = &entry;
        if (!brand)
            return usage();
        expected = testfiles::convertedImage(original, testfiles::payloadBlock(brand->payloadOffset()));
    }
    const Bytes found = testfiles::readFile(path);
    if (found == expected)
        return 0;
    const auto at = std::mismatch(found.begin(), found.end(), expected.begin(), expected.end());
    std::fprintf(stderr, "%s: %zu bytes, %zu expected; first difference at offset %td\n", path.c_str(), found.size(),
                 expected.size(), at.first - found.begin());
    return 1;
}
