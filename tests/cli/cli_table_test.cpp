// vora_brand run as a user runs it, from one table of cases: the files a
// case starts with, the command line, the exit code, the lines (or JSON
// fields) it prints, and the files afterwards. Every file not named in a
// case's `after` must be byte-for-byte as it was, and nothing else may
// appear: no temporary file, nothing left in TMPDIR.
//
//   cli_tests [gtest options] [--program PATH] [--launcher WORDS] [--portable-only] [--reasons FILE]
//
// --program names the executable under test (default: the one built here);
// --launcher runs it through another program ("wine64" for vora_brand.exe);
// --portable-only leaves out the rows marked POSIX-only (the I/O fault shim,
// a file-size limit), which cannot run through such a launcher, and says
// which; with --program, the check of the programs built here is left out
// the same way. They are not run at all rather than skipped: --reasons
// gives the system's wording of failures when the program runs on another
// system (see Settings).

#include "conversion/BlockLayout.h"
#include "conversion/BrandCatalogue.h"
#include "conversion/ByteText.h"
#include "faults/FaultLog.h"
#include "PayloadResource.h"
#include "Program.h"
#include "Sandbox.h"
#include "SystemTexts.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using conversion::Brand;
using conversion::hexNumber;
using Json = nlohmann::json;
using testfiles::Bytes;
using testfiles::recordLength;
using testfiles::setRecordLength;

namespace {

// main fills this from the command line before RUN_ALL_TESTS; each row reads program, launcher and
// reasons when it runs.
struct Settings {
    // main compares settings.program with this build-time path to tell whether the program built
    // here is the one under test.
    std::string program = VORA_BRAND;
    // Words put before the program on its command line, which main splits at whitespace; empty
    // means the program is run directly.
    std::vector<std::string> launcher;
    // When set, main adds every row whose posixOnly() is true to GoogleTest's negative filter, so
    // those rows do not run at all.
    bool portableOnly = false;
    // The system's wording of the failures the table provokes: this
    // system's, or with --reasons FILE ("name=text" lines) that of the system
    // the program runs on (vora_brand.exe under Wine: tests/windows/).
    std::map<std::string, std::string> reasons = {{"{no such file}", testfiles::reason::noSuchFile()},
                                                  {"{no such folder}", testfiles::reason::noSuchFolder()},
                                                  {"{is a folder}", testfiles::reason::isAFolder()}};
} settings;

// ---- The files a case starts with.

// The bytes of a file, or nothing for a folder.
using Maker = std::function<std::optional<Bytes>()>;

// The block that the embedded payload holds for `brand`, read at the catalogue's payload offset.
// Inputs and expected results are both built from these same bytes.
Bytes carried(Brand brand)
{
    return testfiles::payloadBlock(conversion::brandEntry(brand).payloadOffset());
}

// Takes the image by value and returns the changed copy. An image shorter than kBrandSlotEnd, e.g.
// 1,245,206 bytes, is first resized to it so that the block copied at kBrandSlotOffset fits.
Bytes withSlot(Bytes image, const Bytes &block)
{
    if (image.size() < conversion::kBrandSlotEnd)
        image.resize(conversion::kBrandSlotEnd);
    // The block is copied as it is, so it must end within the slot's end.
    std::copy(block.begin(), block.end(), image.begin() + conversion::kBrandSlotOffset);
    return image;
}

// Precondition: the image reaches kBrandSlotEnd, since the kBrandBlockSize bytes from
// kBrandSlotOffset are taken without a size check.
Bytes slotOf(const Bytes &image)
{
    const auto at = image.begin() + conversion::kBrandSlotOffset;
    return Bytes(at, at + conversion::kBrandBlockSize);
}

// Where the Samsat block's compressed data ends.
std::size_t samsatEnd()
{
    // The end is taken as 0x10 plus the recorded length; hexNumber of it is the offset the
    // expected zlib messages print.
    return 0x10 + recordLength(carried(Brand::Samsat));
}

// A recognized 2 MiB image whose slot holds random bytes.
Maker image(std::uint32_t seed = 1)
{
    // Makers are closures, so their bytes are made only when a row runs, not while the table is
    // built. The seed selects the random content: image(9) gives the donor a seed other than the
    // target's 1.
    return [=] { return testfiles::recognizedImage(conversion::kFirmwareImageCapacity, seed); };
}

Maker imageHolding(Brand brand)
{
    // Seed 2, then the whole carried block is written over the random slot.
    return [=] { return withSlot(testfiles::recognizedImage(conversion::kFirmwareImageCapacity, 2), carried(brand)); };
}

Maker imageHoldingBytes(std::function<Bytes()> block)
{
    // The block factory runs each time the Maker does, so the same factory can also build the
    // expected result through holdsBlockFrom.
    return [=] { return withSlot(testfiles::recognizedImage(conversion::kFirmwareImageCapacity, 3), block()); };
}

Maker bytes(std::function<Bytes()> make)
{
    // Writes whatever the factory returns as a file of its own, e.g. a block file given to apply.
    return [=] { return make(); };
}

Maker sized(std::size_t length, std::uint32_t seed = 4)
{
    // A recognized image of any length. 1,245,206 bytes ends 22 bytes into the slot at 0x130000
    // (1,245,184), at 0x130016; 2,097,153 is one byte over the 2 MiB capacity.
    return [=] { return testfiles::recognizedImage(length, seed); };
}

Maker junk()
{
    // 1,000 bytes of "not firmware\n" repeated. The 13-byte line puts the five bytes at 0x20 at
    // positions 6 to 10 of the line (32 mod 13 = 6), which is why the expected messages find
    // "rmwar" there.
    return [] {
        const std::string line = "not firmware\n";
        Bytes text;
        while (text.size() < 1000)
            text.push_back(static_cast<std::uint8_t>(line[text.size() % line.size()]));
        return text;
    };
}

Maker folder()
{
    // No bytes: Runs creates an empty folder at that name instead of a file, and checks afterwards
    // that it is still an empty folder.
    return [] { return std::nullopt; };
}

// The Samsat block with one thing wrong.
Maker broken(std::function<void(Bytes &)> damage)
{
    // Starts from the carried Samsat block, which the program accepts, so the verdict a row
    // expects comes from the damage it applies.
    return [=] {
        Bytes block = carried(Brand::Samsat);
        damage(block);
        return block;
    };
}

// ---- What a case expects afterwards.

struct After {
    // How Runs checks a file after the command; a name with no After, or with Unchanged, is
    // compared with its own bytes from before.
    enum class Is {
        Gone,       // nothing at that name
        Holds,      // `from` as it was, with `block` in the slot (grown to the slot's end if shorter)
        SlotOf,     // the 65,492 bytes of `from`'s slot
        Unchanged,  // as it was (for a file the command was asked to write, and refused)
        OutsideSlot, // every byte outside the slot as `from` was: the slot may be damaged
        CopyOf      // the bytes `from` had
    };
    std::string file;
    Is is;
    // A name from the row's `before` that held bytes; Runs reads its initial bytes with before.at,
    // which throws for any other name.
    std::string from;
    // Used only by Holds: gives the block expected in the slot.
    std::function<Bytes()> block;
};

// Gone removes the name from the names expected in the folder; it takes no `from`.
After gone(std::string file)
{
    return {std::move(file), After::Is::Gone, {}, {}};
}
After holds(std::string file, std::string from, Brand brand)
{
    return {std::move(file), After::Is::Holds, std::move(from), [=] { return carried(brand); }};
}
After holdsBlockFrom(std::string file, std::string from, std::function<Bytes()> block)
{
    return {std::move(file), After::Is::Holds, std::move(from), std::move(block)};
}
After slotOfFile(std::string file, std::string from)
{
    return {std::move(file), After::Is::SlotOf, std::move(from), {}};
}
After copyOf(std::string file, std::string from)
{
    return {std::move(file), After::Is::CopyOf, std::move(from), {}};
}
// The file is compared with its own bytes before the run, because a failed in-place write may have
// left its slot damaged.
After outsideSlot(std::string file)
{
    const std::string from = file;
    return {std::move(file), After::Is::OutsideSlot, from, {}};
}

// One row of the table. A row built with designated initializers keeps these defaults, so by
// default it expects exit 0, allows any stdout and requires stderr to be empty.
struct Case {
    std::string name{};
    std::vector<std::pair<std::string, Maker>> before{};
    std::vector<std::string> args{};
    int exit = 0;
    // Lines on standard output, in this order (other lines may come between).
    // A line ending in "..." matches any line that starts with the rest.
    std::vector<std::string> out{};
    bool quiet = false; // nothing at all on standard output
    // Standard error, every line, in order ("..." as above). {tmp} stands
    // for the case's TMPDIR; {no such file}, {no such folder} and {is a
    // folder} for the system's reasons (see Settings), here and in JSON.
    std::vector<std::string> err{};
    // Fields of the one JSON document on standard output: JSON pointer, value.
    std::vector<std::pair<std::string, Json>> json{};
    // Files that change or appear; everything else stays as it was.
    std::vector<After> after{};
    // POSIX-only ways to make things fail: the I/O fault shim on one file,
    // a file-size limit, a TMPDIR that is a file.
    std::string faultFile{};
    // Passed to the shim as VORA_FAULT_PLAN; afterwards the shim's log must agree with it
    // according to faultlog::mismatch.
    std::string faultPlan{};
    std::string faultSwap{}; // a file of `before` the shim puts at faultFile's name when it fails a call
    // Applied with setrlimit in the child; SIGXFSZ is ignored there, so a write past the limit
    // fails with EFBIG.
    std::uint64_t fileSizeLimit = 0;
    // TMPDIR is made a one-byte file instead of a folder, so the program has nowhere to create its
    // staging file.
    bool tmpIsAFile = false;

    // main reads this to drop rows under --portable-only. faultSwap is not tested here; the one
    // row that sets it also has a faultPlan.
    bool posixOnly() const { return !faultPlan.empty() || fileSizeLimit != 0 || tmpIsAFile; }
};

// GoogleTest prints a parameter through this overload, so a failure names the row instead of
// dumping the struct's bytes.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// ---- Expected texts.

const std::string kSmt = R"("SMT05" (53 4D 54 30 35))", kMaincode = R"("maincodeE" (6D 61 69 6E 63 6F 64 65 45))",
                  kScript = R"("Script" (53 63 72 69 70 74))";

// The info lines of a recognized 2 MiB image whose three tags all match; 0x130010 is 16 bytes into
// the slot at 0x130000.
std::vector<std::string> recognizedLines(const std::string &name)
{
    return {name,
            "  length: 2097152 bytes",
            "  recognized: yes",
            "  tag at 0x20: expected " + kSmt + ", found " + kSmt,
            "  tag at 0x10010: expected " + kMaincode + ", found " + kMaincode,
            "  tag at 0x130010: expected " + kScript + ", found " + kScript};
}

// Lets a row append its own lines to recognizedLines; `a` is taken by value, extended and
// returned.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// role goes before the quoted name: "the donor " gives the donor "junk.bin" is not a recognized...
// The found bytes are the ones junk() puts at 0x20.
std::string notRecognized(const std::string &name, const std::string &role = "")
{
    return "vora_brand: " + role + "\"" + name + "\" is not a recognized firmware image: tag at 0x20: expected " + kSmt +
           ", found \"rmwar\" (72 6D 77 61 72)";
}

// source carries its own quotes, so it can be a file name or a phrase such as the slot of
// "short.bin".
std::string notABlock(const std::string &source, const std::string &verdict)
{
    return "vora_brand: " + source + " is not a brand block: " + verdict;
}

// A broken block file given to apply: refused with `verdict`, nothing written.
Case refusedBlock(std::string name, std::function<void(Bytes &)> damage, const std::string &verdict)
{
    // img.bin has no After, so Runs requires it to be byte-for-byte unchanged; the row expects
    // exit 1, empty stdout and the verdict as the only stderr line.
    return {.name = std::move(name),
            .before = {{"img.bin", image()}, {"b.blk", broken(std::move(damage))}},
            .args = {"apply", "--block", "b.blk", "img.bin"},
            .exit = 1,
            .quiet = true,
            .err = {notABlock("\"b.blk\"", verdict)}};
}

// The conversion of img.bin to FTE with the I/O fault shim's `plan` on the
// image: it fails with `error` and, unless the case says otherwise, the
// image is as it was.
Case faultyConvert(std::string name, std::string plan, const std::string &error)
{
    // Exit 3 with no After, so the image must be back as it was after the failure; withExit
    // replaces both for a failure that cannot be undone.
    return {.name = std::move(name),
            .before = {{"img.bin", image()}},
            .args = {"convert", "--brand", "fte", "img.bin"},
            .exit = 3,
            .quiet = true,
            .err = {"vora_brand: " + error},
            .faultFile = "img.bin",
            .faultPlan = std::move(plan)};
}

// The conversion of img.bin to FTE into the new file out.bin, with the I/O
// fault shim's `plan` on the names of its folder; `error` when it fails.
Case renameWithoutReplacing(std::string name, std::string plan, int exit, std::vector<After> after,
                            const std::string &error = "")
{
    // out.bin does not exist before the run; the plans given here make renameat2, and in one row
    // unlink, fail with the errors they name.
    Case c{.name = std::move(name),
           .before = {{"img.bin", image()}},
           .args = {"convert", "--brand", "fte", "--output", "out.bin", "img.bin"},
           .exit = exit,
           .after = std::move(after),
           .faultFile = "out.bin",
           .faultPlan = std::move(plan)};
    // With no error the converted-copy line is expected; with one, stdout must be empty and stderr
    // hold only that line.
    if (error.empty())
        c.out = {"out.bin: holds the FTE block (a converted copy of img.bin)"};
    else {
        c.quiet = true;
        c.err = {"vora_brand: " + error};
    }
    return c;
}

// Keeps the row but replaces its exit code and expected files, for faults that leave a file
// changed.
Case withExit(Case c, int exit, std::vector<After> after)
{
    c.exit = exit;
    c.after = std::move(after);
    return c;
}

// Built once, on the first call, and returned by reference: INSTANTIATE_TEST_SUITE_P and main both
// read it. File bytes are made only when a row's Makers run; building the texts reads the payload
// once for samsatEndText.
const std::vector<Case> &cases()
{
    // The recorded end of the Samsat stream as hex text, the offset that the info and stream
    // verdicts print.
    const auto samsatEndText = [] { return hexNumber(samsatEnd()); };
    // The Samsat block with the five bytes at 0x20 replaced by "9.9.9": info reads version 9.9.9
    // and calls it a block not carried by this tool, yet apply still accepts it.
    const auto renamedBlock = [] {
        Bytes block = carried(Brand::Samsat);
        std::copy_n("9.9.9", 5, block.begin() + 0x20);
        return block;
    };
    // Exit codes in the rows: 0 done, 1 not recognized or not a block, 2 usage error, 3 failure
    // with the image unchanged, 4 the image may be damaged, as the Help row expects.
    static const std::vector<Case> table = {
        // ---- info
        {.name = "InfoOfAnImageHoldingACarriedBlock",
         .before = {{"samsat.bin", imageHolding(Brand::Samsat)}},
         .args = {"info", "samsat.bin"},
         .out = recognizedLines("samsat.bin") +
                std::vector<std::string>{"  Starsat fingerprint \"jzA\" (6A 7A 41) at 0x130223: absent",
                                         "  slot at 0x130000: Samsat"}},
        {.name = "InfoReadsTheHeaderOfABlockNotCarried",
         .before = {{"other.bin", imageHoldingBytes(renamedBlock)}},
         .args = {"info", "other.bin"},
         .out = recognizedLines("other.bin") +
                std::vector<std::string>{"  slot at 0x130000: not one carried by this tool", "    magic: 0x0EF10100",
                                         "    record length: " + std::to_string(recordLength(carried(Brand::Samsat))),
                                         "    name: \"ScriptGUI\"", "    version: \"9.9.9\"",
                                         "    date: \"2007-07-09\"",
                                         "    zlib stream: inflates to its recorded end (" + samsatEndText() + ")"}},
        {.name = "InfoOfAStarsatImageShowsTheFingerprint",
         .before = {{"starsat.bin", imageHolding(Brand::Starsat)}},
         .args = {"info", "starsat.bin"},
         .out = {"  Starsat fingerprint \"jzA\" (6A 7A 41) at 0x130223: present", "  slot at 0x130000: Starsat"}},
        {.name = "InfoOfAFileNotRecognized",
         .before = {{"junk.bin", junk()}},
         .args = {"info", "junk.bin"},
         .exit = 1,
         .out = {"junk.bin", "  length: 1000 bytes", "  recognized: no",
                 "  tag at 0x20: expected " + kSmt + ", found \"rmwar\" (72 6D 77 61 72)",
                 "  tag at 0x10010: expected " + kMaincode + ", found nothing (the file is 1000 bytes long)",
                 "  tag at 0x130010: expected " + kScript + ", found nothing (the file is 1000 bytes long)",
                 "  slot at 0x130000: none (the file ends at 0x3E8)"}},
        {.name = "InfoOfAnImageEndingInsideTheSlot",
         .before = {{"short.bin", sized(1'245'206)}},
         .args = {"info", "short.bin"},
         .out = {"  recognized: yes",
                 "  slot at 0x130000: not one carried by this tool (only 22 of its 65492 bytes are in the file)",
                 "    version: none (past the end of the file)"}},
        {.name = "InfoOfSeveralImagesAsJson",
         .before = {{"starsat.bin", imageHolding(Brand::Starsat)},
                    {"img.bin", image()},
                    {"junk.bin", junk()},
                    {"folder.bin", folder()},
                    {"big.bin", sized(2'097'153)}},
         .args = {"info", "--json", "starsat.bin", "img.bin", "junk.bin", "missing.bin", "folder.bin", "big.bin"},
         .exit = 3,
         .err = {"vora_brand: Cannot open file \"missing.bin\". {no such file}",
                 "vora_brand: Cannot open file \"folder.bin\". {is a folder}",
                 "vora_brand: Cannot open file \"big.bin\". It is 2097153 bytes long, more than the 2 MiB (2097152 "
                 "bytes) of a firmware image"},
         .json = {{"/images/0/path", "starsat.bin"},
                  {"/images/0/length", 2097152},
                  {"/images/0/recognized", true},
                  {"/images/0/tags/0/offset", 32},
                  {"/images/0/tags/0/expected", {{"text", "SMT05"}, {"hex", "53 4D 54 30 35"}}},
                  {"/images/0/tags/2/matches", true},
                  {"/images/0/starsat_fingerprint/present", true},
                  {"/images/0/slot/offset", 1245184},
                  {"/images/0/slot/brand", "starsat"},
                  {"/images/0/slot/header/magic", 0x0EF10100},
                  {"/images/0/slot/header/name", "ScriptGUI"},
                  {"/images/0/slot/header/stream_inflates", true},
                  {"/images/1/recognized", true},
                  {"/images/1/slot/brand", nullptr},
                  {"/images/1/slot/header/magic_matches", false},
                  {"/images/1/slot/header/stream_inflates", false},
                  {"/images/2/recognized", false},
                  {"/images/2/tags/0/found", {{"text", "rmwar"}, {"hex", "72 6D 77 61 72"}}},
                  {"/images/2/tags/1/found/hex", ""},
                  {"/images/2/slot/length", 0},
                  {"/images/3/path", "missing.bin"},
                  {"/images/3/error", "Cannot open file \"missing.bin\". {no such file}"},
                  {"/images/4/error", "Cannot open file \"folder.bin\". {is a folder}"},
                  {"/images/5/path", "big.bin"}}},

        // ---- brands: the CRC-32s that the README publishes, so that a
        // wrong block carried shows here.
        {.name = "BrandsAsText",
         .args = {"brands"},
         .out = {"name       block  payload offset  CRC-32",
                 "samsat         0               0  6437814D",
                 "fte            2          130984  7A54587B",
                 "starsat        3          196476  8857C8F8",
                 "digiclass      1           65492  65AAC2A7",
                 "starnet        4          261968  598721F6"}},
        {.name = "BrandsAsJson",
         .args = {"brands", "--json"},
         .json = {{"/brands/0", {{"name", "samsat"}, {"caption", "Samsat"}, {"block_index", 0}, {"payload_offset", 0},
                                 {"size", 65492}, {"crc32", "6437814D"}}},
                  {"/brands/3/name", "digiclass"},
                  {"/brands/3/payload_offset", 65492},
                  {"/brands/4/crc32", "598721F6"}}},

        // ---- convert
        {.name = "ConvertInPlace",
         .before = {{"img.bin", image()}},
         .args = {"convert", "--brand", "fte", "img.bin"},
         .out = {"img.bin: holds the FTE block"},
         .after = {holds("img.bin", "img.bin", Brand::FTE)}},
        {.name = "ConvertTakesBrandNamesInAnyCase",
         .before = {{"img.bin", image()}},
         .args = {"convert", "--brand", "DigiClass", "img.bin"},
         .out = {"img.bin: holds the DigiClass block"},
         .after = {holds("img.bin", "img.bin", Brand::DigiClass)}},
        {.name = "ConvertAnImageEndingInsideTheSlotGrowsIt",
         .before = {{"short.bin", sized(1'245'206)}},
         .args = {"convert", "--brand", "starnet", "short.bin"},
         .out = {"short.bin: holds the Starnet block"},
         .after = {holds("short.bin", "short.bin", Brand::Starnet)}},
        {.name = "ConvertToANewFileLeavesTheImage",
         .before = {{"img.bin", image()}},
         .args = {"convert", "--brand", "starsat", "--output", "out.bin", "img.bin"},
         .out = {"out.bin: holds the Starsat block (a converted copy of img.bin)"},
         .after = {holds("out.bin", "img.bin", Brand::Starsat)}},
        {.name = "ConvertRefusesAnExistingOutput",
         .before = {{"img.bin", image()}, {"out.bin", junk()}},
         .args = {"convert", "--brand", "starsat", "--output", "out.bin", "img.bin"},
         .exit = 3,
         .quiet = true,
         .err = {"vora_brand: Cannot create file \"out.bin\". It exists already"}},
        {.name = "ConvertWithForceReplacesTheOutput",
         .before = {{"img.bin", image()}, {"out.bin", junk()}},
         .args = {"convert", "--brand", "samsat", "--output", "out.bin", "--force", "img.bin"},
         .out = {"out.bin: holds the Samsat block (a converted copy of img.bin)"},
         .after = {holds("out.bin", "img.bin", Brand::Samsat)}},
        {.name = "ConvertNeverReplacesAFolder",
         .before = {{"img.bin", image()}, {"out.bin", folder()}},
         .args = {"convert", "--brand", "samsat", "--output", "out.bin", "--force", "img.bin"},
         .exit = 3,
         .quiet = true,
         .err = {"vora_brand: Cannot create file \"out.bin\". It is not a regular file"}},
        {.name = "ConvertToAFolderThatIsNotThere",
         .before = {{"img.bin", image()}},
         .args = {"convert", "--brand", "samsat", "--output", "none/out.bin", "img.bin"},
         .exit = 3,
         .quiet = true,
         .err = {"vora_brand: Cannot create file \"none/out.bin\". {no such folder}"}},
        {.name = "ConvertRefusesAFileNotRecognized",
         .before = {{"junk.bin", junk()}},
         .args = {"convert", "--brand", "samsat", "junk.bin"},
         .exit = 1,
         .quiet = true,
         .err = {notRecognized("junk.bin")}},
        {.name = "ConvertOfAMissingFile",
         .args = {"convert", "--brand", "samsat", "missing.bin"},
         .exit = 3,
         .quiet = true,
         .err = {"vora_brand: Cannot open file \"missing.bin\". {no such file}"},
         .after = {gone("missing.bin")}},
        {.name = "ConvertOfAFolder",
         .before = {{"folder.bin", folder()}},
         .args = {"convert", "--brand", "samsat", "folder.bin"},
         .exit = 3,
         .quiet = true,
         .err = {"vora_brand: Cannot open file \"folder.bin\". {is a folder}"}},
        {.name = "ConvertOfAFileOver2MiB",
         .before = {{"big.bin", sized(2'097'153)}},
         .args = {"convert", "--brand", "samsat", "big.bin"},
         .exit = 3,
         .quiet = true,
         .err = {"vora_brand: Cannot open file \"big.bin\". It is 2097153 bytes long, more than the 2 MiB (2097152 "
                 "bytes) of a firmware image"}},

        // ---- verify
        {.name = "VerifySeveralImagesWithMixedResults",
         .before = {{"samsat.bin", imageHolding(Brand::Samsat)},
                    {"fte.bin", imageHolding(Brand::FTE)},
                    {"img.bin", image()},
                    {"junk.bin", junk()}},
         .args = {"verify", "--brand", "SAMSAT", "samsat.bin", "fte.bin", "img.bin", "junk.bin", "missing.bin"},
         .exit = 3,
         .out = {"samsat.bin: holds the Samsat block",
                 "fte.bin: does not hold the Samsat block; its slot holds the FTE block",
                 "img.bin: does not hold the Samsat block; its slot holds a block not carried by this tool",
                 "junk.bin: not a recognized firmware image"},
         .err = {"vora_brand: Cannot open file \"missing.bin\". {no such file}"}},
        {.name = "VerifyEveryImageMatching",
         .before = {{"a.bin", imageHolding(Brand::Starnet)}, {"b.bin", imageHolding(Brand::Starnet)}},
         .args = {"verify", "--brand", "starnet", "a.bin", "b.bin"},
         .out = {"a.bin: holds the Starnet block", "b.bin: holds the Starnet block"}},
        {.name = "VerifyAsJson",
         .before = {{"fte.bin", imageHolding(Brand::FTE)}, {"junk.bin", junk()}},
         .args = {"verify", "--json", "--brand", "fte", "fte.bin", "junk.bin"},
         .exit = 1,
         .json = {{"/brand", "fte"},
                  {"/images/0", {{"path", "fte.bin"}, {"recognized", true}, {"matches", true}, {"slot_brand", "fte"}}},
                  {"/images/1/recognized", false},
                  {"/images/1/matches", false},
                  {"/images/1/slot_brand", nullptr}}},

        // ---- extract
        {.name = "ExtractTheSlot",
         .before = {{"fte.bin", imageHolding(Brand::FTE)}},
         .args = {"extract", "--output", "block.bin", "fte.bin"},
         .out = {"block.bin: the 65492 bytes of the slot of fte.bin (the FTE block)"},
         .after = {slotOfFile("block.bin", "fte.bin")}},
        {.name = "ExtractRefusesAnExistingFile",
         .before = {{"fte.bin", imageHolding(Brand::FTE)}, {"block.bin", junk()}},
         .args = {"extract", "--output", "block.bin", "fte.bin"},
         .exit = 3,
         .quiet = true,
         .err = {"vora_brand: Cannot create file \"block.bin\". It exists already"}},
        {.name = "ExtractWithForceReplacesIt",
         .before = {{"img.bin", image()}, {"block.bin", junk()}},
         .args = {"extract", "--force", "--output", "block.bin", "img.bin"},
         .out = {"block.bin: the 65492 bytes of the slot of img.bin (a block not carried by this tool)"},
         .after = {slotOfFile("block.bin", "img.bin")}},
        {.name = "ExtractFromAFileNotRecognized",
         .before = {{"junk.bin", junk()}},
         .args = {"extract", "--output", "block.bin", "junk.bin"},
         .exit = 1,
         .quiet = true,
         .err = {notRecognized("junk.bin")}},
        {.name = "ExtractFromAnImageEndingInsideTheSlot",
         .before = {{"short.bin", sized(1'245'206)}},
         .args = {"extract", "--output", "block.bin", "short.bin"},
         .exit = 1,
         .quiet = true,
         .err = {"vora_brand: \"short.bin\" ends at 0x130016, inside the slot, which ends at 0x13FFD4: there is no "
                 "whole block to extract"}},

        // ---- apply
        {.name = "ApplyABlockFile",
         .before = {{"img.bin", image()}, {"starnet.blk", bytes([] { return carried(Brand::Starnet); })}},
         .args = {"apply", "--block", "starnet.blk", "img.bin"},
         .out = {"img.bin: holds the block from starnet.blk (the Starnet block)"},
         .after = {holds("img.bin", "img.bin", Brand::Starnet)}},
        {.name = "ApplyABlockNotCarriedThatFollowsTheLayout",
         .before = {{"img.bin", image()}, {"renamed.blk", bytes(renamedBlock)}},
         .args = {"apply", "--block", "renamed.blk", "img.bin"},
         .out = {"img.bin: holds the block from renamed.blk (a block not carried by this tool)"},
         .after = {holdsBlockFrom("img.bin", "img.bin", renamedBlock)}},
        {.name = "ApplyFromADonor",
         .before = {{"img.bin", image()}, {"donor.bin", imageHolding(Brand::DigiClass)}},
         .args = {"apply", "--from", "donor.bin", "img.bin"},
         .out = {"img.bin: holds the block from the slot of donor.bin (the DigiClass block)"},
         .after = {holds("img.bin", "img.bin", Brand::DigiClass)}},
        {.name = "ApplyToANewFile",
         .before = {{"img.bin", image()}, {"donor.bin", imageHolding(Brand::FTE)}},
         .args = {"apply", "--from", "donor.bin", "--output", "out.bin", "img.bin"},
         .out = {"out.bin: holds the block from the slot of donor.bin (the FTE block), in a copy of img.bin"},
         .after = {holds("out.bin", "img.bin", Brand::FTE)}},
        {.name = "ApplyRefusesAnExistingOutput",
         .before = {{"img.bin", image()}, {"donor.bin", imageHolding(Brand::FTE)}, {"out.bin", junk()}},
         .args = {"apply", "--from", "donor.bin", "--output", "out.bin", "img.bin"},
         .exit = 3,
         .quiet = true,
         .err = {"vora_brand: Cannot create file \"out.bin\". It exists already"}},
        {.name = "ApplyFromADonorNotRecognized",
         .before = {{"img.bin", image()}, {"junk.bin", junk()}},
         .args = {"apply", "--from", "junk.bin", "img.bin"},
         .exit = 1,
         .quiet = true,
         .err = {notRecognized("junk.bin", "the donor ")}},
        {.name = "ApplyFromADonorEndingInsideTheSlot",
         .before = {{"img.bin", image()}, {"short.bin", sized(1'245'206)}},
         .args = {"apply", "--from", "short.bin", "img.bin"},
         .exit = 1,
         .quiet = true,
         .err = {notABlock("the slot of \"short.bin\"", "length: expected 65492 bytes, found 22 bytes")}},
        {.name = "ApplyToAFileNotRecognized",
         .before = {{"junk.bin", junk()}, {"samsat.blk", bytes([] { return carried(Brand::Samsat); })}},
         .args = {"apply", "--block", "samsat.blk", "junk.bin"},
         .exit = 1,
         .quiet = true,
         .err = {notRecognized("junk.bin")}},
        {.name = "ApplyAMissingBlockFile",
         .before = {{"img.bin", image()}},
         .args = {"apply", "--block", "missing.blk", "img.bin"},
         .exit = 3,
         .quiet = true,
         .err = {"vora_brand: Cannot open file \"missing.blk\". {no such file}"}},
        // A broken block of each kind the layout check knows: refused, nothing written.
        refusedBlock("ApplyRefusesABlockOfTheWrongLength", [](Bytes &b) { b.push_back(0); },
                     "length: expected 65492 bytes, found 65493 bytes"),
        refusedBlock("ApplyRefusesAWrongMagic", [](Bytes &b) { b[3] = 0x01; },
                     "magic at 0x0: expected 0E F1 01 00, found 0E F1 01 01"),
        refusedBlock("ApplyRefusesAWrongName", [](Bytes &b) { std::copy_n("MenuGUI", 8, b.begin() + 0x10); },
                     "name at 0x10: expected a name beginning with \"Script\", found \"MenuGUI\""),
        refusedBlock("ApplyRefusesARecordLengthPastTheBlock", [](Bytes &b) { setRecordLength(b, 65'477); },
                     "record length at 0x4: expected from 113 to 65476 (the record ends after 0x80 "
                                        "and inside the block), found 65477 (the record would end at 0xFFD5)"),
        refusedBlock("ApplyRefusesATruncatedStream", [](Bytes &b) { setRecordLength(b, recordLength(b) - 100); },
                     "zlib stream at 0x80: expected it to end at " + hexNumber(samsatEnd() - 100) +
                                            ", the recorded end, found it has not ended there"),
        refusedBlock("ApplyRefusesACorruptStream", [](Bytes &b) { b[0x80] = 0x79; },
                     "zlib stream at 0x80: expected a stream that inflates and ends at " +
                                            samsatEndText() +
                                            ", the recorded end, found a stream that does not inflate (incorrect "
                                            "header check), stopping at 0x82"),
        refusedBlock("ApplyRefusesAStreamEndingEarly", [](Bytes &b) { setRecordLength(b, recordLength(b) + 8); },
                     "zlib stream at 0x80: expected it to end at " + hexNumber(samsatEnd() + 8) +
                                            ", the recorded end, found it ends at " + samsatEndText()),
        refusedBlock("ApplyRefusesANonZeroTail", [](Bytes &b) { b[0xF000] = 0x20; },
                     "bytes after the record: expected zero bytes from " + samsatEndText() +
                                            " to the block's end, found 20 at 0xF000"),
        {.name = "ApplyRefusesADonorSlotNotABlock",
         .before = {{"img.bin", image()}, {"donor.bin", image(9)}},
         .args = {"apply", "--from", "donor.bin", "img.bin"},
         .exit = 1,
         .quiet = true,
         .err = {"vora_brand: the slot of \"donor.bin\" is not a brand block: magic at 0x0: expected 0E F1 01 00, "
                 "found ..."}},

        // ---- the command line itself
        {.name = "NoCommand", .exit = 2, .quiet = true, .err = {"vora_brand: A subcommand is required (see vora_brand --help)"}},
        {.name = "UnknownCommand",
         .args = {"rebrand", "img.bin"},
         .exit = 2,
         .quiet = true,
         .err = {"vora_brand: ..."}},
        {.name = "UnknownBrand",
         .before = {{"img.bin", image()}},
         .args = {"convert", "--brand", "acme", "img.bin"},
         .exit = 2,
         .quiet = true,
         .err = {"vora_brand: --brand: acme not in {samsat,fte,starsat,digiclass,starnet}..."}},
        {.name = "ConvertWithoutABrand",
         .before = {{"img.bin", image()}},
         .args = {"convert", "img.bin"},
         .exit = 2,
         .quiet = true,
         .err = {"vora_brand: --brand is required (see vora_brand --help)"}},
        {.name = "ApplyWithBothSources",
         .before = {{"img.bin", image()}},
         .args = {"apply", "--block", "a.blk", "--from", "img.bin", "img.bin"},
         .exit = 2,
         .quiet = true,
         .err = {"vora_brand: Exactly 1 option from [--block,--from] is required and 2 were given (see vora_brand "
                 "--help)"}},
        {.name = "ForceWithoutOutput",
         .before = {{"img.bin", image()}},
         .args = {"convert", "--brand", "fte", "--force", "img.bin"},
         .exit = 2,
         .quiet = true,
         .err = {"vora_brand: --force requires --output (see vora_brand --help)"}},
        {.name = "Help",
         .args = {"--help"},
         .out = {"Usage: vora_brand [OPTIONS] SUBCOMMAND", "Exit codes:", "  0  done...", "  1  no...",
                 "  2  usage error", "  3  failure; the image is unchanged",
                 "  4  failure that could not be undone; the image may be damaged, do not flash it"}},
        {.name = "Version", .args = {"--version"}, .out = {"vora_brand " VORA_VERSION}},

        // ---- faults (POSIX only): the image's writes fail the way a failing disk does
        faultyConvert("ConvertOnAFullDisk", "write:enospc",
                      "\"img.bin\": Stream write error. No space left on device"),
        faultyConvert("ConvertWhenAWriteIsCutShort", "write:short write:eio",
                      "\"img.bin\": Stream write error. Input/output error"),
        faultyConvert("ConvertWhenTheSyncFails", "fsync:eio",
                      "\"img.bin\": Stream write error. Input/output error"),
        faultyConvert("ConvertWhenTheCloseFails", "close:eio",
                      "\"img.bin\": Stream write error. Input/output error"),
        faultyConvert("ConvertWhenTheDiskStoresAWrongByte", "write:flip",
                      "The block read back from \"img.bin\" differs from the one written"),
        // Nothing can be written any more: the user is told not to trust the image.
        withExit(faultyConvert("ConvertWhenNothingCanBeWrittenAnyMore", "write:short write:eio*",
                               "\"img.bin\": Stream write error. Input/output error. The image could not be put "
                               "back as it was and may be damaged: do not flash it"),
                 4, {outsideSlot("img.bin")}),
        {.name = "ApplyWhenTheSyncFails",
         .before = {{"img.bin", image()}, {"donor.bin", imageHolding(Brand::Starsat)}},
         .args = {"apply", "--from", "donor.bin", "img.bin"},
         .exit = 3,
         .quiet = true,
         .err = {"vora_brand: \"img.bin\": Stream write error. Input/output error"},
         .faultFile = "img.bin",
         .faultPlan = "fsync:eio"},
        // A file system without renameat2's RENAME_NOREPLACE: the new file
        // is put in place by a link and the temporary name's removal.
        renameWithoutReplacing("ConvertToANewFileWhereRenameat2IsUnknown", "renameat2:enosys", 0,
                               {holds("out.bin", "img.bin", Brand::FTE)}),
        renameWithoutReplacing("ConvertToANewFileWhereRenameat2CannotKeepAFile", "renameat2:einval", 0,
                               {holds("out.bin", "img.bin", Brand::FTE)}),
        // Another program puts a file at the name between the check and the
        // link: the link fails on it, and that file stays as it was.
        [] {
            // The shim puts other.bin at out.bin's name when renameat2 fails, so the link the
            // program falls back on meets an existing file. other.bin then no longer exists under
            // its own name, and out.bin holds its bytes.
            Case c = renameWithoutReplacing("ConvertToANewFileThatAnotherProgramCreatesMeanwhile", "renameat2:einval",
                                            3, {gone("other.bin"), copyOf("out.bin", "other.bin")},
                                            "Cannot create file \"out.bin\". File exists");
            // Added after the helper's img.bin, so both files exist before the run and the swap
            // has a file to move.
            c.before.emplace_back("other.bin", junk());
            c.faultSwap = "other.bin";
            return c;
        }(),
        // The temporary name cannot be removed: the new name is taken back,
        // so that nothing of the failed command stays.
        renameWithoutReplacing("ConvertToANewFileWhoseTemporaryNameStays", "renameat2:einval unlink:eperm", 3, {},
                               "Cannot create file \"out.bin\". Operation not permitted"),
        {.name = "ConvertToANewFileThatDoesNotFit",
         .before = {{"img.bin", image()}},
         .args = {"convert", "--brand", "fte", "--output", "out.bin", "img.bin"},
         .exit = 3,
         .quiet = true,
         .err = {"vora_brand: \"out.bin\": Stream write error. File too large"},
         .fileSizeLimit = 1'000'000},
        {.name = "ConvertWhenStagingCannotStart",
         .before = {{"img.bin", image()}},
         .args = {"convert", "--brand", "fte", "img.bin"},
         .exit = 3,
         .quiet = true,
         .err = {"vora_brand: \"img.bin\": Cannot create file \"{tmp}/vora_gui-XXXXXX\". Not a directory"},
         .tmpIsAFile = true},
    };
    return table;
}

// ---- Running one case.

std::vector<std::string> linesOf(const std::string &text)
{
    // Splits at newlines; a final newline gives no empty last line, and empty text gives no lines.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Only a trailing "..." is special: "vora_brand: ..." matches any line that begins with
// "vora_brand: ", and a bare "..." matches every line.
bool lineMatches(const std::string &line, const std::string &expected)
{
    if (expected.size() >= 3 && expected.ends_with("..."))
        return line.starts_with(expected.substr(0, expected.size() - 3));
    return line == expected;
}

// The search resumes after the inserted text, so a replacement that itself contains `what` is not
// replaced again.
std::string replaced(std::string text, const std::string &what, const std::string &with)
{
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// An expected text with the case's TMPDIR and the system's reasons put in.
std::string expanded(std::string text, const std::string &tmp)
{
    // {tmp} is replaced first, then each token in settings.reasons, e.g. {no such file} by the
    // wording of the system the program runs on.
    text = replaced(std::move(text), "{tmp}", tmp);
    for (const auto &[token, reason] : settings.reasons)
        text = replaced(std::move(text), token, reason);
    return text;
}

class CommandTable : public ::testing::TestWithParam<Case> {};

// Each row gets its own root folder: `files` as the program's working folder, `capture` for its
// output streams, `tmp` as TMPDIR, and the shim's log. canonical resolves symlinks, so the {tmp}
// text is an absolute path without them.
TEST_P(CommandTable, Runs)
{
    const Case &c = GetParam();
    testfiles::TempFolder root;
    const std::string top = fs::canonical(root.path()).string();
    const std::string dir = top + "/files", capture = top + "/capture", log = top + "/fault.log";
    std::string tmp = top + "/tmp";
    for (const std::string &folderPath : {dir, capture})
        fs::create_directory(folderPath);
    // A row with tmpIsAFile gets a one-byte file here instead of a folder.
    if (c.tmpIsAFile)
        testfiles::writeFile(tmp, Bytes{'x'});
    else
        fs::create_directory(tmp);

    // Keeps each file's starting bytes, or nullopt for a folder, for the checks afterwards; each
    // Maker runs once here.
    std::map<std::string, std::optional<Bytes>> before;
    for (const auto &[name, make] : c.before) {
        before[name] = make();
        if (before[name])
            testfiles::writeFile(dir + "/" + name, *before[name]);
        else
            fs::create_directory(dir + "/" + name);
    }

    clitest::Launch launch;
    // Launcher words first, then the program, then the row's arguments, e.g. wine64 vora_brand.exe
    // convert --brand fte img.bin.
    launch.command = settings.launcher;
    launch.command.push_back(settings.program);
    launch.command.insert(launch.command.end(), c.args.begin(), c.args.end());
    launch.workingDirectory = dir;
    launch.captureFolder = capture;
    // TMPDIR always points into the row's root, so anything the program leaves there is found by
    // the last check.
    launch.environment = {{"TMPDIR", tmp}};
    // The shim is loaded with LD_PRELOAD; the VORA_FAULT_* variables give the file to act on, the
    // plan and where to write its log.
    if (!c.faultPlan.empty())
        launch.environment.insert(launch.environment.end(), {{"LD_PRELOAD", FAULT_SHIM},
                                                             {"VORA_FAULT_FILE", dir + "/" + c.faultFile},
                                                             {"VORA_FAULT_PLAN", c.faultPlan},
                                                             {"VORA_FAULT_LOG", log}});
    if (!c.faultSwap.empty())
        launch.environment.emplace_back("VORA_FAULT_SWAP", dir + "/" + c.faultSwap);
    launch.fileSizeLimit = c.fileSizeLimit;
    // 120 seconds only guards against a hang; a run still going then was killed, and the row stops
    // here.
    const clitest::Outcome outcome = clitest::run(launch, 120);
    ASSERT_TRUE(outcome.finished) << "still running after 120 s";
    // Appended to failure messages so that each failed check shows both streams.
    const std::string shown = "\nstdout:\n" + outcome.out + "stderr:\n" + outcome.err;
    EXPECT_EQ(outcome.exitCode, c.exit) << shown;

    // Standard output: the expected lines in order; or nothing.
    const std::vector<std::string> out = linesOf(outcome.out);
    // Expected lines are searched in order, each after the previous match, with other lines
    // allowed between them: {A, B} accepts A, x, B but not B, A.
    auto next = out.begin();
    for (const std::string &expected : c.out) {
        next = std::find_if(next, out.end(), [&](const std::string &line) { return lineMatches(line, expected); });
        EXPECT_NE(next, out.end()) << "missing on stdout, in order: " << expected << shown;
        if (next == out.end())
            break;
        ++next;
    }
    // quiet also forbids lines that c.out does not name; rows without quiet allow extra stdout.
    if (c.quiet) {
        EXPECT_EQ(outcome.out, "");
    }
    // Standard error: exactly these lines.
    const std::vector<std::string> err = linesOf(outcome.err);
    // stderr must have exactly as many lines as c.err, so a row with no c.err requires empty
    // stderr.
    EXPECT_EQ(err.size(), c.err.size()) << shown;
    for (std::size_t i = 0; i < std::min(err.size(), c.err.size()); ++i)
        EXPECT_TRUE(lineMatches(err[i], expanded(c.err[i], tmp))) << "expected: " << expanded(c.err[i], tmp) << shown;
    // JSON: one document, parsed for real.
    if (!c.json.empty()) {
        Json document;
        // The whole stdout must parse as one JSON document; each pointer must then exist and
        // compare equal, with string values expanded as error lines are.
        ASSERT_NO_THROW(document = Json::parse(outcome.out)) << shown;
        for (const auto &[pointer, value] : c.json) {
            const Json::json_pointer at(pointer);
            ASSERT_TRUE(document.contains(at)) << pointer << shown;
            EXPECT_EQ(document.at(at), value.is_string() ? Json(expanded(value.get<std::string>(), tmp)) : value)
                << pointer;
        }
    }
    // faultlog::mismatch compares the plan with the shim's log and must return empty text; a
    // missing log counts as empty.
    if (!c.faultPlan.empty()) {
        const std::string taken = fs::exists(log) ? testfiles::readFile<std::string>(log) : "";
        EXPECT_EQ(faultlog::mismatch(c.faultPlan, taken), "") << "the shim's log:\n" << taken;
    }

    // The files afterwards: each as the case says, nothing else.
    std::set<std::string> expectedNames;
    // The expected names start as every name in before, gain each After's file and lose the Gone
    // ones; the folder must hold exactly that set, so a stray file fails the row.
    for (const auto &[name, content] : before)
        expectedNames.insert(name);
    std::map<std::string, const After *> changes;
    for (const After &a : c.after) {
        changes[a.file] = &a;
        if (a.is == After::Is::Gone)
            expectedNames.erase(a.file);
        else
            expectedNames.insert(a.file);
    }
    const std::vector<std::string> present = testfiles::Sandbox::entries(dir);
    EXPECT_EQ(std::set<std::string>(present.begin(), present.end()), expectedNames) << "files in the folder";
    for (const std::string &name : expectedNames) {
        SCOPED_TRACE(name);
        const std::string path = dir + "/" + name;
        const auto change = changes.find(name);
        // Names with no After, or with Unchanged, are compared with their bytes from before; a
        // folder must still exist and be empty.
        if (change == changes.end() || change->second->is == After::Is::Unchanged) {
            if (before.at(name))
                EXPECT_TRUE(testfiles::readFile(path) == *before.at(name)) << "changed";
            else
                EXPECT_TRUE(fs::is_directory(path) && testfiles::Sandbox::entries(path).empty());
            continue;
        }
        const After &a = *change->second;
        const Bytes now = testfiles::readFile(path);
        // a.from must name an entry of before that holds bytes.
        const Bytes &from = *before.at(a.from);
        switch (a.is) {
        case After::Is::Holds:
            // The expected bytes come from the same withSlot that built the inputs, so an image
            // shorter than the slot's end must have grown to it.
            EXPECT_TRUE(now == withSlot(from, a.block())) << "not the image with the block in its slot";
            break;
        case After::Is::SlotOf:
            EXPECT_TRUE(now == slotOf(from)) << "not the slot's bytes";
            break;
        case After::Is::CopyOf:
            EXPECT_TRUE(now == from) << "not the bytes of " << a.from;
            break;
        case After::Is::OutsideSlot:
            // The sizes must agree before the two byte ranges are compared, so that the iterators
            // stay in range.
            ASSERT_EQ(now.size(), from.size());
            EXPECT_TRUE(std::equal(now.begin(), now.begin() + conversion::kBrandSlotOffset, from.begin()) &&
                        std::equal(now.begin() + conversion::kBrandSlotEnd, now.end(),
                                   from.begin() + conversion::kBrandSlotEnd))
                << "a byte outside the slot changed";
            break;
        default:
            break;
        }
    }
    // When TMPDIR is a file there is no folder to list.
    if (!c.tmpIsAFile) {
        EXPECT_TRUE(testfiles::Sandbox::entries(tmp).empty()) << "left in TMPDIR";
    }
}

// Each row's name becomes its test name, e.g. Table/CommandTable.Runs/ConvertInPlace, the form
// that main puts in the negative filter.
INSTANTIATE_TEST_SUITE_P(Table, CommandTable, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &info) { return info.param.name; });

// The payload is embedded once: the window and the command carry the bytes
// of the one generated file.
TEST(Executables, TheWindowAndTheCommandCarryTheSamePayload)
{
    // The generated payload must be the resource's exact size and appear, byte for byte, somewhere
    // in each executable; the Boyer-Moore-Horspool searcher scans each whole file.
    const Bytes payload = testfiles::readFile(PAYLOAD_FILE);
    ASSERT_EQ(payload.size(), conversion::kPayloadResourceSize);
    for (const char *program : {VORA_BRAND, VORA_GUI}) {
        const Bytes executable = testfiles::readFile(program);
        const auto found = std::search(executable.begin(), executable.end(),
                                       std::boyer_moore_horspool_searcher(payload.begin(), payload.end()));
        EXPECT_NE(found, executable.end()) << program;
    }
}

} // namespace

// InitGoogleTest first removes the options it knows from argv, so only this program's own options
// remain to be read here; any other word ends the run with exit 2.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--program" && i + 1 < argc) {
            settings.program = argv[++i];
        } else if (arg == "--launcher" && i + 1 < argc) {
            // The launcher is one argument split at whitespace, e.g. --launcher "wine64".
            std::istringstream words(argv[++i]);
            for (std::string word; words >> word;)
                settings.launcher.push_back(word);
        } else if (arg == "--portable-only") {
            settings.portableOnly = true;
        } else if (arg == "--reasons" && i + 1 < argc) {
            // Each line name=text sets the token {name}, replacing a default with the same name;
            // lines without '=' are ignored, and a file that cannot be opened leaves the reasons
            // as they were.
            std::ifstream file(argv[++i]);
            for (std::string line; std::getline(file, line);)
                if (const auto equals = line.find('='); equals != std::string::npos)
                    settings.reasons["{" + line.substr(0, equals) + "}"] = line.substr(equals + 1);
        } else {
            std::fprintf(stderr, "cli_tests: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    // What this run leaves out, said once and taken out of GoogleTest's
    // filter, so that a skip never stands for a row that cannot run here.
    std::vector<std::string> leftOut;
    if (settings.portableOnly)
        for (const Case &c : cases())
            if (c.posixOnly())
                leftOut.push_back("Table/CommandTable.Runs/" + c.name);
    // The payload check reads the programs built here, so it is left out when another program is
    // under test.
    if (settings.program != VORA_BRAND)
        leftOut.push_back("Executables.TheWindowAndTheCommandCarryTheSamePayload");
    if (!leftOut.empty()) {
        // The names are added to GoogleTest's filter as negatives: a filter without '-' gets one,
        // a filter that already has negatives gets ':' first. "*" becomes
        // "*-Table/CommandTable.Runs/ConvertOnAFullDisk:" and so on.
        std::string filter = GTEST_FLAG_GET(filter);
        filter += filter.find('-') == std::string::npos ? "-" : ":";
        std::printf("Left out here (POSIX-only rows, or only for the programs built here):\n");
        for (const std::string &name : leftOut) {
            std::printf("  %s\n", name.c_str());
            filter += name + ":";
        }
        GTEST_FLAG_SET(filter, filter);
    }
    return RUN_ALL_TESTS();
}
