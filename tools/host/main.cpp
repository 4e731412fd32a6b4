// tarvic-host: runs the Tarvic equaliser plug-in on audio files from the command line.
#include <CLI/CLI.hpp>

#include <iostream>

#include "tools/host/host_error.h"
#include "tools/host/host_run.h"

namespace {
constexpr const char* kToolName = "tarvic-host";

// Prints one line on standard error, the tool's name first, and gives 1 as the exit status for
// main to return.
int reportError(const std::string& message) {
    std::cerr << kToolName << ": error: " << message << '\n';
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    HostOptions options;
    CLI::App app{"Loads the Tarvic equaliser plug-in the way a host does and shows what a host "
                 "sees.",
                 kToolName};
    app.add_option("-p,--plugin", options.pluginPath, "The plug-in library (tarvic.so)")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_flag("-l,--list", options.list, "List identity, programs and parameters");
    app.add_option("--program", options.program, "Select this program (0 to 15) first");
    // A rate outside 1 Hz to 1 MHz is refused while parsing, before any plug-in is loaded.
    app.add_option("--sample-rate", options.sampleRate, "Sample rate in Hz")
        ->check(CLI::Range(1.0f, 1.0e6f));
    // A request for help prints the usage and ends through app.exit with CLI11's own status; any
    // other parse error becomes a one-line report and status 1.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        return reportError(error.what());
    }
    // Only HostError becomes a one-line report with status 1; any other exception passes out of
    // main uncaught.
    try {
        runHost(options);
    } catch (const HostError& error) {
        return reportError(error.what());
    }
    return 0;
}
