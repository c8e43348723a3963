/*
 * Implements the tool's commands for firmware images and their brand slot, the kBrandBlockSize
 * bytes at kBrandSlotOffset. The read-only commands (info, verify) load each image through
 * forEachImage, read the slot with bytesOf and report in plain text or in JSON. The writing
 * commands (convert, apply) first check the target with checkTarget, then write the slot through
 * writeResult, either in place or into a converted copy at --output; extract copies the slot out
 * to a file. Every error becomes one line on standard error through reportError. Exit codes from
 * several images are combined with worse, and failure turns ImageMayBeDamaged into MayBeDamaged.
 */
#include "Commands.h"

#include "conversion/BlockLayout.h"
#include "conversion/BrandCatalogue.h"
#include "conversion/BrandConversion.h"
#include "conversion/ByteText.h"
#include "conversion/CarriedBlocks.h"
#include "conversion/ConvertedCopy.h"
#include "conversion/FirmwareImage.h"
#include "conversion/Identification.h"
#include "conversion/NewFile.h"
#include "platform/FileStream.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <iomanip>
#include <iostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace cli {

namespace {

using namespace conversion;
using Json = nlohmann::ordered_json;
using Span = std::span<const std::uint8_t>;

// Prefix of every error line written to standard error.
constexpr char kProgram[] = "vora_brand";

// The catalogue's command name: what the user types to pick a brand and what the JSON reports
// show.
std::string brandName(const BrandEntry &entry)
{
    return std::string(entry.commandName);
}

const BrandEntry &brandNamed(const std::string &name)
{
    // A linear search in which the first entry with that name wins; an unknown name throws before
    // any file is touched.
    for (const BrandEntry &entry : kBrandCatalogue)
        if (entry.commandName == name)
            return entry;
    throw std::invalid_argument("unknown brand " + name);
}

std::string quotedPath(const std::string &path)
{
    return "\"" + path + "\"";
}

// One line on standard error, naming the file unless the text does already.
void reportError(const std::string &path, std::string text)
{
    // A multi-line engine message is flattened so the report stays on one line.
    std::ranges::replace(text, '\n', ' ');
    // The path is added only when the text lacks it, so messages that already quote it, such as
    // refuseUnrecognized's, do not show it twice.
    if (text.find(quotedPath(path)) == std::string::npos)
        text = quotedPath(path) + ": " + text;
    std::cerr << kProgram << ": " << text << '\n';
}

// Reports a failure of the engine; its exit code says whether the image
// may be damaged.
ExitCode failure(const std::string &path, const std::exception &error)
{
    reportError(path, error.what());
    // The pointer form of dynamic_cast yields null for any other exception type instead of
    // throwing.
    return dynamic_cast<const ImageMayBeDamaged *>(&error) ? ExitCode::MayBeDamaged : ExitCode::Failed;
}

// The part of [offset, offset + size) that lies inside the loaded file.
Span bytesOf(const FirmwareImage &image, std::uint64_t offset, std::size_t size)
{
    // A 100-byte image with offset 100 gives an empty span; offset 90 with size 20 gives the 10
    // bytes 90..99.
    if (offset >= image.length())
        return {};
    // Here offset < length, so the cast to size_t keeps the value.
    return {image.data() + offset, std::min<std::size_t>(size, image.length() - static_cast<std::size_t>(offset))};
}

Span bytesOf(std::string_view text)
{
    // A view over the string's own characters, so it must not outlive `text`.
    return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

// "SMT05" (53 4D 54 30 35)
std::string shown(Span bytes)
{
    return "\"" + printableBytes(bytes) + "\" (" + hexBytes(bytes) + ")";
}

Json shownJson(Span bytes)
{
    return {{"text", printableBytes(bytes)}, {"hex", hexBytes(bytes)}};
}

// The bytes at a field's place, as far as they lie inside the file.
Span foundAt(const FirmwareImage &image, const ImageField &field)
{
    return bytesOf(image, field.offset, field.bytes.size());
}

// What stands at a field's place (`found`, in a file of `fileLength`
// bytes), in words, for "expected ..., found ...".
std::string foundText(const ImageField &field, Span found, std::size_t fileLength)
{
    // The field starts at or past the end of the file.
    if (found.empty())
        return "nothing (the file is " + std::to_string(fileLength) + " bytes long)";
    // The file ends inside the field.
    if (found.size() < field.bytes.size())
        return shown(found) + " (the file ends at " + hexNumber(fileLength) + ")";
    return shown(found);
}

std::string fieldComparison(const ImageField &field, Span found, std::size_t fileLength)
{
    return "expected " + shown(bytesOf(field.bytes)) + ", found " + foundText(field, found, fileLength);
}

void refuseUnrecognized(const std::string &path, const FirmwareImage &image, const std::string &role)
{
    // Only the first identification field that fails is reported. Callers reach this only after
    // IdentifyFirmware said no.
    for (const ImageField &field : kIdentificationFields)
        if (!image.holds(field)) {
            // `role` is either empty or "the donor ", and it stands before the quoted path.
            reportError(path, role + quotedPath(path) + " is not a recognized firmware image: tag at " +
                                  hexNumber(field.offset) + ": " +
                                  fieldComparison(field, foundAt(image, field), image.length()));
            return;
        }
}

// Loads `path` into `image`; false (with the error reported) when it cannot be read.
bool load(FirmwareImage &image, const std::string &path, ExitCode &code)
{
    try {
        image.load(path);
        return true;
    } catch (const std::exception &error) {
        // worse keeps an earlier, worse code rather than overwriting it.
        code = worse(code, failure(path, error));
        return false;
    }
}

// Loads each image in turn and hands it to `look`, which gives its exit
// code; an image that cannot be read is reported, also in `reports`. The
// worst code of all.
ExitCode forEachImage(const std::vector<std::string> &images, Json &reports,
                      const std::function<ExitCode(const std::string &, const FirmwareImage &)> &look)
{
    // Each image's code is folded in with worse, so a single damaged image decides the result.
    ExitCode code = ExitCode::Done;
    // One object is reused for every path, so `look` must not keep references or spans into it
    // after it returns.
    FirmwareImage image;
    for (const std::string &path : images) {
        try {
            image.load(path);
        } catch (const std::exception &error) {
            code = worse(code, failure(path, error));
            // In JSON mode an unreadable image still gets an entry, with the error in place of the
            // fields; `look` is not called for it.
            reports.push_back({{"path", path}, {"error", error.what()}});
            continue;
        }
        code = worse(code, look(path, image));
    }
    return code;
}

// Loads a recognized image; otherwise reports why not and gives the exit code.
std::optional<ExitCode> loadRecognized(FirmwareImage &image, const std::string &path, const std::string &role = "")
{
    ExitCode code = ExitCode::Done;
    // load has already reported the failure and set the code.
    if (!load(image, path, code))
        return code;
    // An image that reads fine but is not recognized gives No rather than Failed.
    if (!IdentifyFirmware(image)) {
        refuseUnrecognized(path, image, role);
        return ExitCode::No;
    }
    // nullopt tells the caller that the image is loaded and recognized, so it can go on.
    return std::nullopt;
}

// "the Starsat block", or "a block not carried by this tool" for nullptr.
std::string blockInWords(const BrandEntry *held)
{
    return held ? "the " + std::string(held->name) + " block" : "a block not carried by this tool";
}

// The image a command writes: loaded whole when a copy is to be written
// (--output), otherwise only checked field by field on the file (the slot
// write checks it again on its own handle). Otherwise reports why not and
// gives the exit code.
std::optional<ExitCode> checkTarget(FirmwareImage &image, const std::string &path, const Output &output)
{
    // Without --output only the identification fields are read from the file, rather than loading
    // the whole image.
    if (!output.file) {
        try {
            platform::FileStream file(path, platform::OpenMode::ReadExisting);
            const bool recognized = IdentifyFirmware(file);
            // Closed before the slot write opens the file again.
            file.close();
            // An unrecognized file falls through to a full load, so that refuseUnrecognized can
            // show the bytes it found.
            if (recognized)
                return std::nullopt;
        } catch (const std::exception &error) {
            return failure(path, error);
        }
    }
    // Loaded whole, also to tell why it is not recognized.
    return loadRecognized(image, path);
}

const BrandEntry *brandInSlot(const FirmwareImage &image)
{
    const Span slot = bytesOf(image, kBrandSlotOffset, kBrandBlockSize);
    // A slot cut short by the end of the file counts as holding no carried brand.
    return slot.size() == kBrandBlockSize ? brandHeldIn(slot) : nullptr;
}

void printJson(const Json &document)
{
    // Paths that are not UTF-8 are shown with replacement characters rather
    // than failing the whole document.
    std::cout << document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

std::string crc32Text(Span bytes)
{
    std::ostringstream text;
    // CRC-32 seeded with 0 and printed as eight uppercase hex digits, zero-padded: a value of
    // 0x1A2B prints as 00001A2B.
    text << std::uppercase << std::hex << std::setw(8) << std::setfill('0')
         << ::crc32(0, bytes.data(), static_cast<uInt>(bytes.size()));
    return text.str();
}

// ---- info

Json headerJson(const BlockDescription &header)
{
    // Header fields that lie past the end of the file become JSON null, so every key is present in
    // each report.
    const auto orNull = [](const auto &value) { return value ? Json(*value) : Json(nullptr); };
    return {{"magic", orNull(header.magic)},
            {"magic_matches", header.magic == kBlockMagic},
            {"record_length", orNull(header.recordLength)},
            {"name", orNull(header.name)},
            {"version", orNull(header.version)},
            {"date", orNull(header.date)},
            {"stream_inflates", header.streamInflates},
            {"stream", header.stream}};
}

void printHeader(const BlockDescription &header)
{
    const std::string absent = "none (past the end of the file)";
    const auto text = [&](const std::optional<std::string> &field) { return field ? "\"" + *field + "\"" : absent; };
    // The note giving the expected magic appears only when a magic was read and differs from it.
    std::cout << "    magic: " << (header.magic ? hexNumber(*header.magic, 8) : absent)
              << (header.magic && *header.magic != kBlockMagic ? " (a block has " + hexNumber(kBlockMagic, 8) + ")" : "")
              << "\n    record length: " << (header.recordLength ? std::to_string(*header.recordLength) : absent)
              << "\n    name: " << text(header.name) << "\n    version: " << text(header.version)
              << "\n    date: " << text(header.date) << "\n    zlib stream: " << header.stream << '\n';
}

// What `info` tells about one image, gathered once and then shown as text or
// as JSON. The spans point into the loaded image.
struct FieldReport {
    // Points at kIdentificationFields or kStarsatFingerprint, both static, so the pointer does not
    // dangle.
    const ImageField *field;
    Span found; // as far as it lies inside the file
    bool holds;
};

struct ImageDescription {
    std::string path;
    std::size_t length = 0;
    bool recognized = false;
    std::vector<FieldReport> tags;
    FieldReport fingerprint{};
    // May be shorter than kBrandBlockSize, or empty when the file ends before the slot.
    Span slot; // as far as it lies inside the file
    const BrandEntry *held = nullptr;
    BlockDescription header;
};

// Everything is gathered whether or not the image is recognized, so that info can show which tag
// fails.
ImageDescription describeImage(const std::string &path, const FirmwareImage &image)
{
    ImageDescription description;
    description.path = path;
    description.length = image.length();
    description.recognized = IdentifyFirmware(image);
    for (const ImageField &field : kIdentificationFields)
        description.tags.push_back({&field, foundAt(image, field), image.holds(field)});
    description.fingerprint = {&kStarsatFingerprint, foundAt(image, kStarsatFingerprint), StarsatFingerprint(image)};
    description.slot = bytesOf(image, kBrandSlotOffset, kBrandBlockSize);
    // nullptr also for a partial slot, because brandInSlot asks for the whole block.
    description.held = brandInSlot(image);
    // Described from a slot that may be partial; the header's optional fields stay empty for the
    // parts past the end.
    description.header = describeBlock(description.slot);
    return description;
}

// `holds` goes under the key `verdict`.
Json fieldJson(const FieldReport &report, const char *verdict)
{
    return {{"offset", report.field->offset},
            {"expected", shownJson(bytesOf(report.field->bytes))},
            {"found", shownJson(report.found)},
            {verdict, report.holds}};
}

Json imageJson(const ImageDescription &description)
{
    Json tags = Json::array();
    for (const FieldReport &tag : description.tags)
        tags.push_back(fieldJson(tag, "matches"));
    return {{"path", description.path},
            {"length", description.length},
            {"recognized", description.recognized},
            {"tags", tags},
            {"starsat_fingerprint", fieldJson(description.fingerprint, "present")},
            {"slot",
             {{"offset", kBrandSlotOffset},
              {"length", description.slot.size()},
              {"brand", description.held ? Json(brandName(*description.held)) : Json(nullptr)},
              {"header", headerJson(description.header)}}}};
}

void printImage(const ImageDescription &description)
{
    std::cout << description.path << "\n  length: " << description.length
              << " bytes\n  recognized: " << (description.recognized ? "yes" : "no") << '\n';
    for (const FieldReport &tag : description.tags)
        std::cout << "  tag at " << hexNumber(tag.field->offset) << ": "
                  << fieldComparison(*tag.field, tag.found, description.length) << '\n';
    const FieldReport &fingerprint = description.fingerprint;
    std::cout << "  Starsat fingerprint " << shown(bytesOf(fingerprint.field->bytes)) << " at "
              << hexNumber(fingerprint.field->offset) << ": " << (fingerprint.holds ? "present" : "absent") << '\n';

    const Span slot = description.slot;
    std::cout << "  slot at " << hexNumber(kBrandSlotOffset) << ": ";
    // There are three cases: no slot bytes, a carried brand, or an unknown block. Only the unknown
    // block gets its header printed, to help tell what it is.
    if (slot.empty()) {
        std::cout << "none (the file ends at " << hexNumber(description.length) << ")\n";
    } else if (description.held) {
        std::cout << description.held->name << '\n';
    } else {
        std::cout << "not one carried by this tool";
        if (slot.size() < kBrandBlockSize)
            std::cout << " (only " << slot.size() << " of its " << kBrandBlockSize << " bytes are in the file)";
        std::cout << '\n';
        printHeader(description.header);
    }
}

// ---- writing

ExistingFile existingFile(bool force)
{
    // With force an existing output file is replaced; otherwise it is refused.
    return force ? ExistingFile::Replace : ExistingFile::Refuse;
}

// Writes the slot of the loaded image at `imagePath` in place, or of a
// converted copy at --output, through `writeSlot`. Done, or the exit code of
// the failure, which is reported.
ExitCode writeResult(const std::string &imagePath, const Output &output, const FirmwareImage &image,
                     const std::function<void(const std::string &)> &writeSlot)
{
    try {
        // With --output, writeSlot runs as part of writing the converted copy and the image at
        // imagePath is not written; without it, the slot is written in place.
        if (output.file)
            writeConvertedCopy(*output.file, existingFile(output.force), image, writeSlot);
        else
            writeSlot(imagePath);
    } catch (const std::exception &error) {
        // The error is charged to the file being written: the copy when there is one, otherwise
        // the image.
        return failure(output.file ? *output.file : imagePath, error);
    }
    return ExitCode::Done;
}

} // namespace

std::vector<std::string> brandNames()
{
    std::vector<std::string> names;
    // Names are returned in catalogue order.
    for (const BrandEntry &entry : kBrandCatalogue)
        names.push_back(brandName(entry));
    return names;
}

ExitCode info(const std::vector<std::string> &images, bool json)
{
    Json reports = Json::array();
    bool first = true;
    // An unrecognized image gives No; the worst code over all images is returned.
    const ExitCode code = forEachImage(images, reports, [&](const std::string &path, const FirmwareImage &image) {
        const ImageDescription description = describeImage(path, image);
        if (json) {
            reports.push_back(imageJson(description));
        } else {
            // A blank line separates the text of consecutive images, with none before the first.
            if (!std::exchange(first, false))
                std::cout << '\n';
            printImage(description);
        }
        return description.recognized ? ExitCode::Done : ExitCode::No;
    });
    // The JSON document is printed once, after all images, and includes those that could not be
    // read.
    if (json)
        printJson({{"images", reports}});
    return code;
}

ExitCode verify(const std::string &brand, const std::vector<std::string> &images, bool json)
{
    // An unknown brand throws here, before any image is read.
    const BrandEntry &wanted = brandNamed(brand);
    Json reports = Json::array();
    const ExitCode code = forEachImage(images, reports, [&](const std::string &path, const FirmwareImage &image) {
        const bool recognized = IdentifyFirmware(image);
        const BrandEntry *held = brandInSlot(image);
        // Compared by address: it matches only when brandInSlot's pointer is the very catalogue
        // entry that brandNamed found.
        const bool matches = recognized && held == &wanted;
        // The report is collected in both modes but printed only in JSON mode.
        reports.push_back({{"path", path},
                           {"recognized", recognized},
                           {"matches", matches},
                           {"slot_brand", held ? Json(brandName(*held)) : Json(nullptr)}});
        if (!json) {
            std::cout << path << ": ";
            if (!recognized)
                std::cout << "not a recognized firmware image\n";
            else if (matches)
                std::cout << "holds the " << wanted.name << " block\n";
            else
                std::cout << "does not hold the " << wanted.name << " block; its slot holds "
                          << blockInWords(held) << '\n';
        }
        return matches ? ExitCode::Done : ExitCode::No;
    });
    if (json)
        printJson({{"brand", brand}, {"images", reports}});
    return code;
}

ExitCode brands(bool json)
{
    Json list = Json::array();
    // The header widths line up with the setw fields below: 11 characters for the name, 5 for the
    // block, 16 for the offset.
    if (!json)
        std::cout << "name       block  payload offset  CRC-32\n";
    for (const BrandEntry &entry : kBrandCatalogue) {
        Span block;
        try {
            // The first block that cannot be produced ends the listing with Failed; rows already
            // printed stay printed, and no JSON is printed.
            block = carriedBlock(entry);
        } catch (const std::exception &error) {
            std::cerr << kProgram << ": " << error.what() << '\n';
            return ExitCode::Failed;
        }
        const std::string crc = crc32Text(block);
        list.push_back({{"name", brandName(entry)},
                        {"caption", std::string(entry.name)},
                        {"block_index", entry.blockIndex},
                        {"payload_offset", entry.payloadOffset()},
                        {"size", block.size()},
                        {"crc32", crc}});
        if (!json)
            std::cout << std::left << std::setw(11) << brandName(entry) << std::right << std::setw(5)
                      << entry.blockIndex << std::setw(16) << entry.payloadOffset() << "  " << crc << '\n';
    }
    if (json)
        printJson({{"brands", list}});
    return ExitCode::Done;
}

ExitCode convert(const std::string &brand, const std::string &imagePath, const Output &output)
{
    // The brand is resolved before the image is opened, so a mistyped name touches no file.
    const BrandEntry &entry = brandNamed(brand);
    FirmwareImage image;
    if (const auto refused = checkTarget(image, imagePath, output))
        return *refused;
    // The path the user knows the result by, used in every message.
    const std::string &written = output.file ? *output.file : imagePath;
    // Declared outside the callback so that it outlives it.
    BrandBlockBuffer buffer;
    // The block is in place but the staged file stayed: told, not a failure.
    std::optional<std::string> leftBehind;
    // A staged file left behind is caught inside the callback, so writeResult sees success; any
    // other exception becomes the command's failure code.
    const ExitCode code = writeResult(imagePath, output, image, [&](const std::string &target) {
        try {
            convertImage(target, entry.brand, buffer);
        } catch (const StagedFileLeftBehind &warning) {
            // Named as the user knows it, not as a copy's temporary name.
            std::string text = warning.what();
            // Only the first occurrence of the target name is replaced by the path the user gave.
            if (const auto at = text.find(target); at != std::string::npos)
                text.replace(at, target.size(), written);
            leftBehind = text;
        }
    });
    if (code != ExitCode::Done)
        return code;
    // The warning is printed after a successful write and does not change the exit code.
    if (leftBehind)
        reportError(written, *leftBehind);
    std::cout << written << ": holds the " << entry.name << " block";
    if (output.file)
        std::cout << " (a converted copy of " << imagePath << ")";
    std::cout << '\n';
    return ExitCode::Done;
}

ExitCode extract(const std::string &imagePath, const std::string &blockFile, bool force)
{
    FirmwareImage image;
    // Unrecognized images are refused before their slot is read.
    if (const auto refused = loadRecognized(image, imagePath))
        return *refused;
    const Span slot = bytesOf(image, kBrandSlotOffset, kBrandBlockSize);
    // Only a whole block is written; a file that ends inside the slot gives No and writes nothing.
    if (slot.size() < kBrandBlockSize) {
        reportError(imagePath, quotedPath(imagePath) + " ends at " + hexNumber(image.length()) +
                                   ", inside the slot, which ends at " + hexNumber(kBrandSlotEnd) +
                                   ": there is no whole block to extract");
        return ExitCode::No;
    }
    try {
        // existingFile(force) decides whether an existing block file is replaced or refused.
        writeNewFile(blockFile, existingFile(force), [&](const std::string &path) {
            platform::FileStream file(path, platform::OpenMode::WriteExisting);
            file.write(slot.data(), slot.size());
            file.close();
        });
    } catch (const std::exception &error) {
        return failure(blockFile, error);
    }
    std::cout << blockFile << ": the " << kBrandBlockSize << " bytes of the slot of " << imagePath << " ("
              << blockInWords(brandHeldIn(slot)) << ")\n";
    return ExitCode::Done;
}

ExitCode apply(const std::optional<std::string> &blockFile, const std::optional<std::string> &donor,
               const std::string &imagePath, const Output &output)
{
    FirmwareImage image;
    BrandBlockBuffer block;
    // Precondition: when blockFile is empty, donor must hold a value, since it is dereferenced.
    const std::string &sourcePath = blockFile ? *blockFile : *donor;
    // The source in words, for the refusal: a block file or a donor's slot.
    const std::string source = (blockFile ? "" : "the slot of ") + quotedPath(sourcePath);
    const auto refuse = [&](const BlockVerdict &verdict) {
        reportError(sourcePath, source + " is not a brand block: " + verdict.text());
        // Every refusal of the source gives No, with no write made.
        return ExitCode::No;
    };
    if (blockFile) {
        try {
            platform::FileStream file(*blockFile, platform::OpenMode::ReadExisting);
            // The length is checked before reading, so the read of block.size() bytes is only
            // tried on a file of the expected size.
            if (const BlockVerdict length = checkBlockLength(file.size()); !length.passes())
                return refuse(length);
            file.read(block.data(), block.size());
            file.close();
        } catch (const std::exception &error) {
            return failure(*blockFile, error);
        }
    } else {
        // The donor is loaded into `image`, the same object that checkTarget fills for the target
        // below.
        if (const auto refused = loadRecognized(image, *donor, "the donor "))
            return *refused;
        const Span slot = bytesOf(image, kBrandSlotOffset, kBrandBlockSize);
        if (const BlockVerdict length = checkBlockLength(slot.size()); !length.passes())
            return refuse(length);
        // The slot is copied out before `image` is reused for the target, which would replace the
        // donor's bytes.
        std::ranges::copy(slot, block.begin());
    }
    // The layout is checked the same way whether the block came from a file or from a donor.
    if (const BlockVerdict verdict = checkBlockLayout(block); !verdict.passes())
        return refuse(verdict);

    // The target is checked only after the source passes, so a bad source leaves the target
    // untouched.
    if (const auto refused = checkTarget(image, imagePath, output))
        return *refused;
    const ExitCode code =
        writeResult(imagePath, output, image, [&](const std::string &target) { writeBrandSlot(target, block); });
    if (code != ExitCode::Done)
        return code;
    std::cout << (output.file ? *output.file : imagePath) << ": holds the block from "
              << (blockFile ? "" : "the slot of ") << sourcePath << " (" << blockInWords(brandHeldIn(block)) << ")";
    if (output.file)
        std::cout << ", in a copy of " << imagePath;
    std::cout << '\n';
    return ExitCode::Done;
}

} // namespace cli
