// Identification of an image of any length, through the code Open uses: the
// input is written to a file, FirmwareImage::load reads it, and
// IdentifyFirmware and StarsatFingerprint judge it.
//
// The image's storage is 2 MiB whatever the file's length, so a look past the
// file's end would read an earlier file's bytes unnoticed; here everything
// past the loaded bytes is poisoned, which makes such a look an
// AddressSanitizer report. What must hold, for every input:
//   - a file of up to 2 MiB loads whole and exactly; a longer one is refused
//     with a text that names it and its length, and leaves the image empty;
//   - both verdicts equal the ones worked out here, independently, from the
//     bytes given (tags compared only where they lie wholly inside them).

#include "FuzzCheck.h"

#include "conversion/FirmwareImage.h"
#include "conversion/Identification.h"

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using conversion::kFirmwareImageCapacity;

bool standsAt(const std::uint8_t *data, std::size_t size, std::size_t offset, std::string_view text)
{
    return offset <= size && text.size() <= size - offset && std::memcmp(data + offset, text.data(), text.size()) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const fuzzcheck::ScratchFile file("image.bin");
    // One image for the whole run, as the window keeps one: every load
    // follows an earlier one.
    static conversion::FirmwareImage image;

    file.write(data, size);
    ASAN_UNPOISON_MEMORY_REGION(image.data(), kFirmwareImageCapacity);
    if (size <= kFirmwareImageCapacity) {
        image.load(file.path());
        FUZZ_REQUIRE(image.length() == size);
        FUZZ_REQUIRE(size == 0 || std::memcmp(image.data(), data, size) == 0);
    } else {
        std::string refusal;
        try {
            image.load(file.path());
        } catch (const std::exception &failure) {
            refusal = failure.what();
        }
        FUZZ_REQUIRE(refusal.find('"' + file.path() + '"') != std::string::npos);
        FUZZ_REQUIRE(refusal.find(std::to_string(size) + " bytes long") != std::string::npos);
        FUZZ_REQUIRE(image.length() == 0);
    }
    ASAN_POISON_MEMORY_REGION(image.data() + image.length(), kFirmwareImageCapacity - image.length());

    const bool loaded = size <= kFirmwareImageCapacity;
    const bool recognized = loaded && standsAt(data, size, 0x20, "SMT05") && standsAt(data, size, 0x10010, "maincodeE") &&
                            standsAt(data, size, 0x130010, "Script");
    const bool fingerprint = loaded && standsAt(data, size, 0x130223, "jzA");
    FUZZ_REQUIRE(conversion::IdentifyFirmware(image) == recognized);
    FUZZ_REQUIRE(conversion::StarsatFingerprint(image) == fingerprint);
    return 0;
}
