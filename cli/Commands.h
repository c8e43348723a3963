#pragma once

#include "ExitCode.h"

#include <optional>
#include <string>
#include <vector>

// The commands of vora_brand, each run with its arguments already parsed.
// Results go to standard output (text, or one JSON document with `json`);
// errors to standard error, one line each, naming the file.
namespace cli {

// Brand names as the command line takes them: "samsat", "fte", "starsat",
// "digiclass", "starnet" (main.cpp accepts them in any case).
std::vector<std::string> brandNames();

ExitCode info(const std::vector<std::string> &images, bool json);
ExitCode verify(const std::string &brand, const std::vector<std::string> &images, bool json);
ExitCode brands(bool json);

// Where a written result goes: over the image's slot in place, or to a new
// file (an existing one replaced only with `force`).
struct Output {
    std::optional<std::string> file;
    bool force = false;
};

ExitCode convert(const std::string &brand, const std::string &image, const Output &output);
ExitCode extract(const std::string &image, const std::string &blockFile, bool force);

// Exactly one of blockFile and donor is set.
ExitCode apply(const std::optional<std::string> &blockFile, const std::optional<std::string> &donor,
               const std::string &image, const Output &output);

} // namespace cli
