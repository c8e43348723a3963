// Writes the brand payload resource: a 96-byte prologue, then the five brand
// blocks in payload order, two further script records and 0xFF filler, 458,628
// bytes in all. Run at build time; the same input gives the same bytes.
//
// Each block (65,492 bytes) follows the layout of conversion/BlockLayout.h,
// with these values: the fixed word; the CRC-32 of the block's zlib stream as
// the record's own value; name "ScriptGUI", version "1.0.0" ("0.0.0" for
// FTE) and date "2007-07-09", each followed by a NUL and 0xFF up to the
// field's end; 0xFF up to the stream; the zlib stream of the brand's menu
// design, then zero bytes.
//
// The menu design is a small text document. Its first 512 bytes (the design's
// header: brand, skin code, palette) go into a stored deflate block, so they
// stand readable at fixed places in the block; the rest is deflated. The skin
// code sits at the place of the Starsat fingerprint (conversion/FirmwareLayout.h),
// so that an image whose slot holds the Starsat block has Starsat's "jzA"
// there: the fingerprint that preselects Starsat.

#include "conversion/BigEndian.h"
#include "conversion/BlockLayout.h"
#include "conversion/BrandCatalogue.h"
#include "conversion/FirmwareLayout.h"
#include "brand_designs.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using conversion::kBrandBlockSize;

constexpr std::size_t kDesignHeaderSize = 512;
constexpr std::size_t kSkinCodeOffset = 412; // in the design
constexpr std::size_t kRecordHeaderSize = conversion::kBlockStreamOffset;
constexpr std::size_t kFurtherRecordsOffset = conversion::kBrandBlockCount * kBrandBlockSize; // 327,460
constexpr std::size_t kFurtherRecordSize = 65'536;
// The design starts after the zlib header (2 bytes) and the stored block's header (5).
static_assert(kRecordHeaderSize + 2 + 5 + kSkinCodeOffset ==
              conversion::kStarsatFingerprint.offset - conversion::kBrandSlotOffset);

using conversion::putBigEndian;

void putLittleEndian(Bytes &out, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putUtf16(Bytes &out, const std::string &text)
{
    for (char c : text)
        putLittleEndian(out, static_cast<std::uint8_t>(c), 2);
    putLittleEndian(out, 0, 2);
}

// A 16-byte text field: the text, a NUL, then 0xFF.
void putField(Bytes &out, std::size_t at, const std::string &text)
{
    if (text.size() >= conversion::kBlockTextFieldSize)
        throw std::logic_error("field too long: " + text);
    for (std::size_t i = 0; i < conversion::kBlockTextFieldSize; ++i)
        out.at(at + i) = i < text.size() ? static_cast<std::uint8_t>(text[i]) : (i == text.size() ? 0 : 0xFF);
}

// The design document: a fixed 512-byte header, then the menu itself.
std::string designDocument(const brand_designs::Design &design)
{
    std::string header = "ScriptGUI menu design\nbrand: " + brand_designs::ownerName(design) + "\n";
    for (const auto &[key, colour] : brand_designs::namedColours(design.colours)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(colour));
        header += "colour." + key + ": " + hex + "\n";
    }
    header += "layout: " + design.layout + "\n";
    const std::string skin = "skin: ";
    if (header.size() + skin.size() + 1 > kSkinCodeOffset || design.skinCode.size() != 3)
        throw std::logic_error("design header of " + brand_designs::ownerName(design) + " does not fit");
    header.resize(kSkinCodeOffset - skin.size() - 1, ' ');
    header += "\n" + skin + design.skinCode + "\n";
    header.resize(kDesignHeaderSize - 1, ' ');
    header += "\n";

    std::string menu = "[menu principal]\ntitle: " + design.title + "\n";
    int number = 1;
    for (const brand_designs::MenuEntry &entry : design.entries) {
        menu += "item." + std::to_string(number++) + ": " + entry.label + "\n";
        for (const std::string &sub : entry.subEntries)
            menu += "  sub: " + sub + "\n";
    }
    menu += "highlight: " + design.entries.at(brand_designs::highlightedIndex(design)).label + "\n";
    return header + menu;
}

// zlib header, a stored block with the design's header, the rest deflated,
// then the Adler-32 of the whole document.
Bytes zlibStream(const std::string &document)
{
    Bytes out = {0x78, 0x01};
    out.push_back(0x00); // stored block, not the last
    putLittleEndian(out, kDesignHeaderSize, 2);
    putLittleEndian(out, static_cast<std::uint16_t>(~kDesignHeaderSize), 2);
    out.insert(out.end(), document.begin(), document.begin() + kDesignHeaderSize);

    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    const std::string rest = document.substr(kDesignHeaderSize);
    Bytes deflated(deflateBound(&z, rest.size()));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(rest.data()));
    z.avail_in = static_cast<uInt>(rest.size());
    z.next_out = deflated.data();
    z.avail_out = static_cast<uInt>(deflated.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    deflated.resize(z.total_out);
    deflateEnd(&z);
    out.insert(out.end(), deflated.begin(), deflated.end());

    const uLong adler =
        adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef *>(document.data()), static_cast<uInt>(document.size()));
    out.resize(out.size() + 4);
    putBigEndian(out, out.size() - 4, static_cast<std::uint32_t>(adler));
    return out;
}

// One script record: the 0x80-byte header, then the zlib stream. `size` is
// the room it has; what the stream leaves free is filled with `fill`.
Bytes scriptRecord(const std::string &name, const std::string &version, const std::string &document,
                   std::size_t size, std::uint8_t fill)
{
    const Bytes stream = zlibStream(document);
    if (kRecordHeaderSize + stream.size() > size)
        throw std::logic_error(name + " does not fit its record");
    Bytes record(size, fill);
    std::fill(record.begin(), record.begin() + kRecordHeaderSize, 0xFF);
    putBigEndian(record, conversion::kBlockMagicOffset, conversion::kBlockMagic);
    putBigEndian(record, conversion::kRecordLengthOffset,
                 static_cast<std::uint32_t>(kRecordHeaderSize - conversion::kRecordLengthOrigin + stream.size()));
    putBigEndian(record, conversion::kBlockFixedWordOffset, conversion::kBlockFixedWord);
    putBigEndian(record, conversion::kBlockOwnValueOffset,
                 static_cast<std::uint32_t>(crc32(0, stream.data(), static_cast<uInt>(stream.size()))));
    putField(record, conversion::kBlockNameOffset, name);
    putField(record, conversion::kBlockVersionOffset, version);
    putField(record, conversion::kBlockDateOffset, "2007-07-09");
    std::copy(stream.begin(), stream.end(), record.begin() + kRecordHeaderSize);
    return record;
}

// The start of a compiled resource file: an empty entry, then the header of
// the entry that holds the payload. The program skips all of it.
Bytes prologue()
{
    Bytes out;
    putLittleEndian(out, 0, 4);      // data size
    putLittleEndian(out, 32, 4);     // header size
    putLittleEndian(out, 0xFFFF, 2); // type: ordinal 0
    putLittleEndian(out, 0, 2);
    putLittleEndian(out, 0xFFFF, 2); // name: ordinal 0
    putLittleEndian(out, 0, 2);
    out.resize(32, 0);

    putLittleEndian(out, 177'391, 4); // data size
    putLittleEndian(out, 64, 4);      // header size
    putUtf16(out, "EXEFILE");
    putUtf16(out, "VERSIONHIA");
    out.resize(32 + 48, 0);           // DWORD alignment
    putLittleEndian(out, 0, 4);       // data version
    putLittleEndian(out, 0x0030, 2);  // memory flags
    putLittleEndian(out, 0x040C, 2);  // language: French
    putLittleEndian(out, 0, 4);       // version
    putLittleEndian(out, 0, 4);       // characteristics
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_payload OUTPUT\n";
        return 2;
    }
    try {
        Bytes resource = prologue();
        for (conversion::Brand brand : conversion::brandsInPayloadOrder()) {
            const brand_designs::Design &design = brand_designs::designOf(brand);
            const Bytes block = scriptRecord("ScriptGUI", design.version, designDocument(design), kBrandBlockSize, 0x00);
            resource.insert(resource.end(), block.begin(), block.end());
        }
        for (const brand_designs::Design &record : brand_designs::furtherRecords()) {
            const Bytes bytes = scriptRecord(record.recordName, record.version, designDocument(record),
                                             kFurtherRecordSize, 0xFF);
            resource.insert(resource.end(), bytes.begin(), bytes.end());
        }
        if (resource.size() != conversion::kPayloadResourceSize ||
            resource.size() != conversion::kPayloadPrologueSize + kFurtherRecordsOffset + 2 * kFurtherRecordSize)
            throw std::logic_error("payload has the wrong size: " + std::to_string(resource.size()));

        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(resource.data()), static_cast<std::streamsize>(resource.size()));
        out.close();
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception &failure) {
        std::cerr << "make_payload: " << failure.what() << '\n';
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
