// Writes the fuzz targets' seed corpus from the generated payload: firmware
// images (one per brand, and images whose tags or length just miss) into
// OUT/image/, brand blocks (each brand's, and blocks each of whose fields is
// broken in one way) into OUT/block/. Run by the build; the same payload
// gives the same files.
//
//   make_fuzz_corpus PAYLOAD OUT

#include "conversion/BigEndian.h"
#include "conversion/BlockLayout.h"
#include "conversion/BrandCatalogue.h"
#include "conversion/FirmwareLayout.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using namespace conversion;

// Reads every byte of the file and throws if it cannot be opened; an empty file gives an empty
// vector, which main then rejects by its size.
Bytes readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    // istreambuf_iterator copies bytes as they are, with no whitespace skipping or newline
    // translation.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path &path, const Bytes &bytes)
{
    // Truncating means a rerun that writes a shorter file leaves no tail from the earlier one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, so a failure while flushing also counts as a write error.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Nothing checks bounds: offset + text.size() must be within bytes.size().
void put(Bytes &bytes, std::size_t offset, std::string_view text)
{
    std::memcpy(bytes.data() + offset, text.data(), text.size());
}

// Where the block's stream ends, by its record length.
std::size_t streamEnd(const Bytes &block)
{
    // The recorded length counts from kRecordLengthOrigin, not from the block's start, so a
    // recorded 100 ends the stream 100 bytes past that origin.
    return kRecordLengthOrigin + bigEndianAt(block, kRecordLengthOffset);
}

// Pseudo-random bytes (fixed seed) with the three tags and `block` in the slot.
Bytes image(const Bytes &block)
{
    // The generator is made anew with seed 7 on each call, so every image has the same background
    // bytes and they differ only in their tags and slot.
    Bytes bytes(kFirmwareImageCapacity);
    std::mt19937 random(7);
    for (auto &byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    // The tags are written over the random bytes, so each image carries all three at their
    // offsets.
    for (const ImageField &field : kIdentificationFields)
        put(bytes, field.offset, field.bytes);
    // The block must fit between kBrandSlotOffset and the image's end.
    std::copy(block.begin(), block.end(), bytes.begin() + kBrandSlotOffset);
    return bytes;
}

// Works on a copy; shortening drops the tail, and a larger length would pad with zeros.
Bytes cut(Bytes bytes, std::size_t length)
{
    bytes.resize(length);
    return bytes;
}

Bytes edited(Bytes bytes, std::size_t offset, std::string_view text)
{
    put(bytes, offset, text);
    return bytes;
}

Bytes withLength(Bytes block, std::uint32_t recordLength)
{
    putBigEndian(block, kRecordLengthOffset, recordLength);
    return block;
}

// A block whose stream inflates to `size` zero bytes: far more than any
// design, from a stream that fits the block.
Bytes inflatesToMuch(const Bytes &model, std::size_t size)
{
    const Bytes zeros(size, 0);
    // compressBound gives the worst-case size; compress2 then sets length to what it actually
    // wrote, which is all that is copied below.
    uLongf length = compressBound(static_cast<uLong>(size));
    Bytes stream(length);
    if (compress2(stream.data(), &length, zeros.data(), static_cast<uLong>(size), 9) != Z_OK)
        throw std::runtime_error("compress2 failed");
    // The model's header up to the stream start is kept, so only the stream and the record length
    // differ from a real block.
    Bytes block(model.begin(), model.begin() + kBlockStreamOffset);
    block.insert(block.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length));
    if (block.size() > kBrandBlockSize)
        throw std::logic_error("the stream of zeros does not fit a block");
    // Zero-padded to a full block so only the stream's content is out of the ordinary.
    block.resize(kBrandBlockSize, 0);
    putBigEndian(block, kRecordLengthOffset,
                 static_cast<std::uint32_t>(kBlockStreamOffset - kRecordLengthOrigin + length));
    return block;
}

void writeImages(const fs::path &out, const std::vector<Bytes> &blocks)
{
    const auto name = [](Brand brand) { return std::string(brandEntry(brand).name); };
    for (const BrandEntry &entry : kBrandCatalogue)
        writeFile(out / ("image-" + name(entry.brand) + ".bin"), image(blocks.at(static_cast<std::size_t>(entry.blockIndex))));

    const Bytes samsat = image(blocks.at(0));
    const Bytes starsat = image(blocks.at(static_cast<std::size_t>(brandEntry(Brand::Starsat).blockIndex)));
    // The end of the third identification field; the cuts below keep it whole, then lose its last
    // byte.
    const std::size_t scriptEnd = kIdentificationFields[2].offset + kIdentificationFields[2].bytes.size();
    const std::size_t fingerprintEnd = kStarsatFingerprint.offset + kStarsatFingerprint.bytes.size();
    writeFile(out / "length-shortest-recognized.bin", cut(samsat, scriptEnd));
    writeFile(out / "length-script-cut-by-the-end.bin", cut(samsat, scriptEnd - 1));
    writeFile(out / "length-fingerprint-at-the-end.bin", cut(starsat, fingerprintEnd));
    writeFile(out / "length-fingerprint-cut-by-the-end.bin", cut(starsat, fingerprintEnd - 1));
    writeFile(out / "length-slot-end.bin", cut(starsat, kBrandSlotEnd));
    writeFile(out / "length-slot-half.bin", cut(samsat, kBrandSlotOffset + kBrandBlockSize / 2));
    writeFile(out / "length-slot-date-cut.bin",
              cut(samsat, kBrandSlotOffset + kBlockDateOffset + kBlockTextFieldSize - 1));
    // Edits inside the slot reach the block at kBrandSlotOffset plus the block's own offset.
    writeFile(out / "slot-other-design.bin", edited(samsat, kBrandSlotOffset + kBlockVersionOffset, "9.9.9"));
    writeFile(out / "slot-stream-corrupt.bin", edited(samsat, kBrandSlotOffset + 0x300, "\xA5\x5A"));
    writeFile(out / "length-first-tag-only.bin", cut(samsat, 0x30));
    writeFile(out / "length-one-byte.bin", cut(samsat, 1));
    // One byte past kFirmwareImageCapacity, then 4096 past it, with the added bytes after the
    // pushed zero set to 0xFF.
    Bytes over = samsat;
    over.push_back(0);
    writeFile(out / "length-one-byte-over-2-mib.bin", over);
    over.resize(kFirmwareImageCapacity + 4096, 0xFF);
    writeFile(out / "length-4-kib-over-2-mib.bin", over);

    int tag = 0;
    for (const ImageField &field : kIdentificationFields) {
        ++tag;
        std::string last(field.bytes.substr(field.bytes.size() - 1));
        // XOR 0x20 flips the case of an ASCII letter, so the tag differs only in its last byte.
        last[0] = static_cast<char>(last[0] ^ 0x20); // the other case, or another punctuation mark
        writeFile(out / ("tag-" + std::to_string(tag) + "-last-byte-wrong.bin"),
                  edited(samsat, field.offset + field.bytes.size() - 1, last));
        writeFile(out / ("tag-" + std::to_string(tag) + "-first-byte-wrong.bin"), edited(samsat, field.offset, "_"));
    }
    // The first five bytes of the first tag are overwritten on the Starsat image, leaving its
    // fingerprint in place.
    writeFile(out / "fingerprint-without-tags.bin", edited(starsat, kIdentificationFields[0].offset, "XXXXX"));
}

void writeBlocks(const fs::path &out, const std::vector<Bytes> &blocks)
{
    for (const BrandEntry &entry : kBrandCatalogue)
        writeFile(out / ("brand-" + std::string(entry.name) + ".bin"),
                  blocks.at(static_cast<std::size_t>(entry.blockIndex)));

    // Each near-miss starts from another brand's block, so all five streams
    // are seen broken.
    std::size_t next = 0;
    // Each call returns the next block in turn and wraps around, so with five blocks the sixth
    // call gives block 0 again; adding or moving a call shifts the model of every later entry.
    const auto model = [&]() -> const Bytes & { return blocks.at(next++ % blocks.size()); };
    const auto write = [&](const std::string &name, const Bytes &bytes) { writeFile(out / (name + ".bin"), bytes); };

    write("length-one-short", cut(model(), kBrandBlockSize - 1));
    Bytes longer = model();
    longer.push_back(0);
    write("length-one-over", longer);
    write("length-header-only", cut(model(), kBlockStreamOffset));

    write("magic-wrong", edited(model(), kBlockMagicOffset + 3, "\x01")); // its last byte
    write("name-lower-case", edited(model(), kBlockNameOffset, "script"));
    write("name-cut", edited(model(), kBlockNameOffset, std::string_view("Scrip\0", 6)));

    // Held by reference; withLength takes copies, so each length variant starts from the same
    // recorded value.
    const Bytes &lengths = model();
    const std::uint32_t recorded = bigEndianAt(lengths, kRecordLengthOffset);
    write("record-length-zero", withLength(lengths, 0));
    write("record-length-ends-at-the-stream-start", withLength(lengths, kBlockStreamOffset - kRecordLengthOrigin));
    write("record-length-one-short", withLength(lengths, recorded - 1));
    write("record-length-one-over", withLength(lengths, recorded + 1));
    write("record-length-ends-at-the-block-end", withLength(lengths, kBrandBlockSize - kRecordLengthOrigin));
    write("record-length-ends-past-the-block", withLength(lengths, kBrandBlockSize - kRecordLengthOrigin + 1));
    // The largest value a 32-bit record length can hold.
    write("record-length-largest", withLength(lengths, 0xFFFFFFFF));

    Bytes truncated = model();
    // half lies midway between the stream's start and end: a stream from S to S + 200 gives half =
    // S + 100, and everything from there on is zeroed.
    const std::size_t end = streamEnd(truncated), half = kBlockStreamOffset + (end - kBlockStreamOffset) / 2;
    std::fill(truncated.begin() + static_cast<std::ptrdiff_t>(half), truncated.end(), 0);
    write("stream-truncated", truncated);
    // The record length is set to end at half, so the length agrees with the cut stream.
    write("stream-truncated-record-length-too",
          withLength(truncated, static_cast<std::uint32_t>(half - kRecordLengthOrigin)));

    Bytes corrupt = model();
    // Flips bits in the byte at the middle of the stream.
    corrupt.at((kBlockStreamOffset + streamEnd(corrupt)) / 2) ^= 0x55;
    write("stream-corrupt", corrupt);
    Bytes checksum = model();
    // A zlib stream ends with its Adler-32 checksum, so flipping the lowest bit of the last byte
    // leaves only the checksum wrong.
    checksum.at(streamEnd(checksum) - 1) ^= 0x01;
    write("stream-checksum-wrong", checksum);
    write("stream-header-wrong", edited(model(), kBlockStreamOffset + 1, "\x02"));
    write("stream-wants-a-dictionary", edited(model(), kBlockStreamOffset, "\x78\xBB"));
    // 16 << 20 is 16 MiB of zeros.
    write("stream-inflates-to-16-mib", inflatesToMuch(model(), 16 << 20));

    Bytes tail = model();
    tail.back() = 0x01;
    write("tail-last-byte-not-zero", tail);
    Bytes afterStream = model();
    // The first byte after the stream, which would otherwise belong to the zeroed tail.
    afterStream.at(streamEnd(afterStream)) = 0x01;
    write("tail-first-byte-not-zero", afterStream);

    // Follows the layout, but is none of the carried blocks.
    write("other-design", edited(model(), kBlockVersionOffset, "9.9.9"));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_fuzz_corpus PAYLOAD OUT\n";
        return 2;
    }
    try {
        const Bytes payload = readFile(argv[1]);
        // The payload must have exactly the expected size before blocks are sliced from it at
        // fixed offsets.
        if (payload.size() != kPayloadResourceSize)
            throw std::runtime_error(std::string(argv[1]) + " is " + std::to_string(payload.size()) +
                                     " bytes long, not the payload's " + std::to_string(kPayloadResourceSize));
        std::vector<Bytes> blocks;
        for (std::size_t index = 0; index < kBrandBlockCount; ++index) {
            // Blocks lie back to back after the prologue: block 2 starts at kPayloadPrologueSize +
            // 2 * kBrandBlockSize.
            const auto begin = payload.begin() + static_cast<std::ptrdiff_t>(kPayloadPrologueSize + index * kBrandBlockSize);
            blocks.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(kBrandBlockSize));
        }
        const fs::path out = argv[2];
        for (const char *folder : {"image", "block"}) {
            // Clearing each folder first means no files from an earlier run remain in the corpus.
            fs::remove_all(out / folder);
            fs::create_directories(out / folder);
        }
        writeImages(out / "image", blocks);
        writeBlocks(out / "block", blocks);
    } catch (const std::exception &failure) {
        std::cerr << "make_fuzz_corpus: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
