// vora_brand: the command-line companion of vora_gui, on the same engine.

#include "Commands.h"
#include "platform/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// "samsat, fte, starsat, digiclass or starnet, in any case"
std::string brandHelp()
{
    // Names are joined with ", ", except that " or " goes before the last one. Five names give the
    // list shown above; a single name stands alone.
    const std::vector<std::string> names = cli::brandNames();
    std::string help;
    for (std::size_t i = 0; i < names.size(); ++i)
        help += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return help + ", in any case";
}

} // namespace

int main(int argc, char **argv)
{
    platform::useUtf8Output();
    CLI::App app("Re-brands Vora firmware images for ALi 3329E receivers: looks at them, converts them to one of "
                 "five brands, checks and moves menu-design blocks.",
                 "vora_brand");
    // VORA_VERSION must expand to a string literal, because it is joined to "vora_brand " at
    // compile time.
    app.set_version_flag("--version", "vora_brand " VORA_VERSION);
    app.footer(cli::kExitCodes);
    // Exactly one subcommand. None, or a second one, raises a parse error, which ends in status 2
    // below.
    app.require_subcommand(1);
    // The same syntax on every system: on Windows CLI11 would otherwise take
    // "/x" for an option, and "/tmp/image.bin" is a path.
    app.allow_windows_style_options(false);
    // Usage errors: one line on standard error.
    app.failure_message([](const CLI::App *, const CLI::Error &error) {
        return std::string("vora_brand: ") + error.what() + " (see vora_brand --help)\n";
    });

    // convert and verify both fill the same `brand`. The ignore-case transform swaps the typed
    // value for the listed name, so "FTE" reaches cli::convert as "fte".
    const auto brandOption = [](CLI::App *command, std::string &brand) {
        command->add_option("--brand", brand, brandHelp())
            ->required()
            ->transform(CLI::IsMember(cli::brandNames(), CLI::ignore_case));
    };

    // Each subcommand has its own options, but they share these variables. That is sound because
    // only one subcommand is parsed per run.
    bool json = false, force = false;
    std::string brand, image, blockOut;
    std::vector<std::string> images;
    // These stay empty when their option is not given. That is how apply tells --block from
    // --from, and how convert and apply choose between writing in place and writing to --output.
    std::optional<std::string> outputFile, blockIn, donor;

    CLI::App *info = app.add_subcommand("info", "Say what each image is and which design its slot holds.");
    info->add_flag("--json", json, "one JSON document on standard output");
    info->add_option("IMAGE", images, "firmware image")->required();

    CLI::App *convert = app.add_subcommand("convert", "Write a brand's block into the image's slot.");
    brandOption(convert, brand);
    CLI::Option *convertOutput =
        convert->add_option("--output", outputFile, "write a converted copy to this new file; IMAGE is only read");
    // --force without --output is a usage error, because in-place writing has no file to replace.
    convert->add_flag("--force", force, "let --output replace an existing file")->needs(convertOutput);
    convert->add_option("IMAGE", image, "firmware image")->required();

    CLI::App *verify = app.add_subcommand("verify", "Answer whether each image's slot holds exactly a brand's block.");
    brandOption(verify, brand);
    verify->add_flag("--json", json, "one JSON document on standard output");
    verify->add_option("IMAGE", images, "firmware image")->required();

    CLI::App *extract = app.add_subcommand("extract", "Write the 65,492 bytes of the image's slot to a new file.");
    extract->add_option("--output", blockOut, "the new block file")->required();
    // No `needs` here, since extract's --output is always required.
    extract->add_flag("--force", force, "replace an existing file");
    extract->add_option("IMAGE", image, "firmware image")->required();

    CLI::App *apply = app.add_subcommand(
        "apply", "Put a design from a block file or from another image's slot into the image, once it passes the "
                 "block layout check.");
    CLI::Option_group *source = apply->add_option_group("source", "where the block comes from (one of them)");
    source->add_option("--block", blockIn, "a 65,492-byte block file");
    source->add_option("--from", donor, "a recognized image whose slot gives the block");
    // Exactly one of --block and --from, which is the condition cli::apply relies on.
    source->require_option(1);
    CLI::Option *applyOutput =
        apply->add_option("--output", outputFile, "write the result to this new file; IMAGE is only read");
    apply->add_flag("--force", force, "let --output replace an existing file")->needs(applyOutput);
    apply->add_option("IMAGE", image, "firmware image")->required();

    CLI::App *brands = app.add_subcommand("brands", "List the carried brand blocks.");
    brands->add_flag("--json", json, "one JSON document on standard output");

    try {
        // In UTF-8 on every system; CLI11 takes them without the program's
        // name, last first.
        std::vector<std::string> arguments = platform::commandLineArguments(argc, argv);
        // argv may be empty, so the program name is dropped only when it is there.
        if (!arguments.empty())
            arguments.erase(arguments.begin());
        std::reverse(arguments.begin(), arguments.end());
        app.parse(arguments);
    } catch (const CLI::ParseError &error) {
        // --help and --version end here too, with status 0.
        return app.exit(error) == 0 ? 0 : static_cast<int>(cli::ExitCode::Usage);
    }

    cli::ExitCode code = cli::ExitCode::Done;
    // Built after parsing, so it carries the parsed --output and --force.
    const cli::Output output{outputFile, force};
    try {
        // Only one branch can match. If none does, the status stays 0.
        if (info->parsed())
            code = cli::info(images, json);
        else if (convert->parsed())
            code = cli::convert(brand, image, output);
        else if (verify->parsed())
            code = cli::verify(brand, images, json);
        else if (extract->parsed())
            code = cli::extract(image, blockOut, force);
        else if (apply->parsed())
            code = cli::apply(blockIn, donor, image, output);
        else if (brands->parsed())
            code = cli::brands(json);
    } catch (const std::exception &error) {
        std::cerr << "vora_brand: " << error.what() << '\n';
        // The throw skipped the assignment, so code is still Done here, and the result is Failed.
        code = cli::worse(code, cli::ExitCode::Failed);
    }

    // What was printed must have reached standard output.
    std::cout.flush();
    // Both the C++ stream and C stdio are checked, so a full disk or a closed pipe is caught.
    // worse() raises the status to at least 3 but keeps a 4 already set.
    if (!std::cout || std::fflush(stdout) != 0) {
        std::cerr << "vora_brand: cannot write to standard output\n";
        code = cli::worse(code, cli::ExitCode::Failed);
    }
    return static_cast<int>(code);
}
