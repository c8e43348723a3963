// What `vora_brand info` says about an image of any length: the input is
// written to a file and cli::info reports on it, as JSON and as text. For
// every input, checked against the bytes given, the generated payload's
// blocks and the layout worked out independently (BlockOracle.h):
//   - a file over 2 MiB is refused (status 3), on one line of standard error
//     that names it, and reported as an error in the JSON;
//   - otherwise the status is 0 for a recognized image and 1 for any other,
//     and the report gives the file's length, the verdict, each tag's found
//     bytes exactly as far as they lie inside the file, the fingerprint, how
//     much of the slot lies inside the file, the carried brand whose block
//     the slot holds exactly (and none when it holds no such block), and a
//     header description that agrees with the bytes;
//   - the text report says the same length and verdict.

#include "BlockOracle.h"
#include "FuzzCheck.h"

#include "cli/Commands.h"
#include "conversion/BrandCatalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using conversion::kBrandBlockSize;
using conversion::kBrandSlotOffset;
namespace oracle = blockoracle;

constexpr std::size_t kCapacity = 2'097'152;

// The generated payload, read from the file the build wrote.
const Bytes &payload()
{
    static const Bytes bytes = [] {
        std::ifstream in(PAYLOAD_FILE, std::ios::binary);
        Bytes read(std::istreambuf_iterator<char>(in), {});
        FUZZ_REQUIRE(read.size() == conversion::kPayloadResourceSize);
        return read;
    }();
    return bytes;
}

// The lower-case name of the brand whose payload block `slot` is, or "".
std::string carriedBrand(std::span<const std::uint8_t> slot)
{
    for (const conversion::BrandEntry &entry : conversion::kBrandCatalogue) {
        const auto block = payload().begin() + static_cast<std::ptrdiff_t>(conversion::kPayloadPrologueSize + entry.payloadOffset());
        if (slot.size() == kBrandBlockSize && std::equal(slot.begin(), slot.end(), block)) {
            std::string name(entry.name);
            for (char &c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return name;
        }
    }
    return "";
}

// The part of [offset, offset + size) that lies inside the bytes.
std::span<const std::uint8_t> inside(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size)
{
    if (offset >= bytes.size())
        return {};
    return bytes.subspan(offset, std::min(size, bytes.size() - offset));
}

std::string hex(std::span<const std::uint8_t> bytes)
{
    std::string text;
    char pair[4];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += (text.empty() ? "" : " ") + std::string(pair);
    }
    return text;
}

bool standsAt(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view text)
{
    const auto found = inside(bytes, offset, text.size());
    return found.size() == text.size() && std::memcmp(found.data(), text.data(), text.size()) == 0;
}

// Runs cli::info on `path` with standard output and error captured.
struct Run {
    cli::ExitCode code;
    std::string out, err;
};

Run info(const std::string &path, bool json)
{
    std::ostringstream out, err;
    std::streambuf *const oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf *const oldErr = std::cerr.rdbuf(err.rdbuf());
    const cli::ExitCode code = cli::info({path}, json);
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    return {code, out.str(), err.str()};
}

void checkHeader(const nlohmann::json &header, std::span<const std::uint8_t> slot)
{
    const auto word = [&](std::size_t at) {
        return slot.size() >= at + 4 ? nlohmann::json(oracle::word(slot, at)) : nlohmann::json(nullptr);
    };
    FUZZ_REQUIRE(header.at("magic") == word(0));
    FUZZ_REQUIRE(header.at("record_length") == word(4));
    for (const auto &[key, at] : {std::pair{"name", 0x10}, std::pair{"version", 0x20}, std::pair{"date", 0x30}}) {
        const nlohmann::json &field = header.at(key);
        FUZZ_REQUIRE(field.is_null() == (slot.size() < static_cast<std::size_t>(at) + 16));
        if (!field.is_null())
            FUZZ_REQUIRE(oracle::unprintable(field.get<std::string>()) == oracle::textField(slot, at));
    }
    const auto end = oracle::recordEnd(slot);
    FUZZ_REQUIRE(header.at("stream_inflates") == (end && oracle::streamEnd(slot) == end));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const fuzzcheck::ScratchFile file("image.bin");
    const std::span<const std::uint8_t> bytes(data, size);
    file.write(data, size);

    const Run json = info(file.path(), true);
    const nlohmann::json document = nlohmann::json::parse(json.out);
    const nlohmann::json &images = document.at("images");
    FUZZ_REQUIRE(images.size() == 1);
    const nlohmann::json &report = images[0];
    FUZZ_REQUIRE(report.at("path") == file.path());

    if (size > kCapacity) {
        FUZZ_REQUIRE(json.code == cli::ExitCode::Failed);
        FUZZ_REQUIRE(report.contains("error") && !report.contains("recognized"));
        FUZZ_REQUIRE(std::count(json.err.begin(), json.err.end(), '\n') == 1);
        FUZZ_REQUIRE(json.err.find('"' + file.path() + '"') != std::string::npos);
        return 0;
    }

    const bool recognized = standsAt(bytes, 0x20, "SMT05") && standsAt(bytes, 0x10010, "maincodeE") &&
                            standsAt(bytes, 0x130010, "Script");
    FUZZ_REQUIRE(json.code == (recognized ? cli::ExitCode::Done : cli::ExitCode::No));
    FUZZ_REQUIRE(json.err.empty());
    FUZZ_REQUIRE(report.at("length") == size);
    FUZZ_REQUIRE(report.at("recognized") == recognized);

    const std::pair<std::size_t, std::string_view> tags[] = {{0x20, "SMT05"}, {0x10010, "maincodeE"}, {0x130010, "Script"}};
    FUZZ_REQUIRE(report.at("tags").size() == std::size(tags));
    for (std::size_t i = 0; i < std::size(tags); ++i) {
        const auto &[offset, text] = tags[i];
        const nlohmann::json &tag = report.at("tags")[i];
        FUZZ_REQUIRE(tag.at("offset") == offset);
        FUZZ_REQUIRE(tag.at("found").at("hex") == hex(inside(bytes, offset, text.size())));
        FUZZ_REQUIRE(tag.at("matches") == standsAt(bytes, offset, text));
    }
    const nlohmann::json &fingerprint = report.at("starsat_fingerprint");
    FUZZ_REQUIRE(fingerprint.at("found").at("hex") == hex(inside(bytes, 0x130223, 3)));
    FUZZ_REQUIRE(fingerprint.at("present") == standsAt(bytes, 0x130223, "jzA"));

    const auto slot = inside(bytes, kBrandSlotOffset, kBrandBlockSize);
    const nlohmann::json &slotReport = report.at("slot");
    FUZZ_REQUIRE(slotReport.at("length") == slot.size());
    const std::string brand = carriedBrand(slot);
    FUZZ_REQUIRE(slotReport.at("brand") == (brand.empty() ? nlohmann::json(nullptr) : nlohmann::json(brand)));
    checkHeader(slotReport.at("header"), slot);

    const Run text = info(file.path(), false);
    FUZZ_REQUIRE(text.code == json.code && text.err.empty());
    FUZZ_REQUIRE(text.out.rfind(file.path() + "\n  length: " + std::to_string(size) + " bytes\n  recognized: " +
                                    (recognized ? "yes" : "no") + "\n",
                                0) == 0);
    return 0;
}
