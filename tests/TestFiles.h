#pragma once

// Small helpers shared by the tests: firmware images made to order and as a
// conversion leaves them, a brand block's record length, reading and writing
// whole files, and the text of a thrown error.

#include "conversion/BigEndian.h"
#include "conversion/BlockLayout.h"
#include "conversion/FirmwareLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testfiles {

using Bytes = std::vector<std::uint8_t>;

inline void put(Bytes &image, std::uint64_t offset, std::string_view text)
{
    if (offset + text.size() > image.size())
        return; // a field past the end is simply not there
    std::memcpy(image.data() + offset, text.data(), text.size());
}

// Pseudo-random bytes (fixed seed) with the three identification tags placed.
inline Bytes recognizedImage(std::size_t length, std::uint32_t seed = 1)
{
    Bytes image(length);
    std::mt19937 random(seed);
    for (auto &byte : image)
        byte = static_cast<std::uint8_t>(random());
    for (const conversion::ImageField &field : conversion::kIdentificationFields)
        put(image, field.offset, field.bytes);
    // Keep the fingerprint away unless a test places it.
    if (conversion::kStarsatFingerprint.offset < length)
        image[conversion::kStarsatFingerprint.offset] = '-';
    return image;
}

// The record length of a brand block, read and set (to break a block on purpose).
inline std::uint32_t recordLength(const Bytes &block)
{
    return conversion::bigEndianAt(block, conversion::kRecordLengthOffset);
}

inline void setRecordLength(Bytes &block, std::uint32_t length)
{
    conversion::putBigEndian(block, conversion::kRecordLengthOffset, length);
}

// A whole file, as bytes or (readFile<std::string>) as text.
template <typename Container = Bytes> Container readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Container(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The image as a conversion leaves `original` with `block` written into its
// brand slot; an image that ends inside the slot grows to the slot's end.
inline Bytes convertedImage(Bytes original, const Bytes &block)
{
    if (original.size() < conversion::kBrandSlotEnd)
        original.resize(conversion::kBrandSlotEnd);
    std::copy(block.begin(), block.end(), original.begin() + static_cast<std::ptrdiff_t>(conversion::kBrandSlotOffset));
    return original;
}

// The text of what `action` throws as an `Error`; "(no error)" when it throws
// nothing (anything else it throws goes on).
template <typename Error = std::exception, typename Action> std::string errorOf(Action &&action)
{
    try {
        action();
    } catch (const Error &failure) {
        return failure.what();
    }
    return "(no error)";
}

inline void writeFile(const std::string &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace testfiles
