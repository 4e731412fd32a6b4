// tarvic-host: runs the Tarvic equaliser plug-in on audio files from the command line, loading
// it the way a host does.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "tools/host/audio/sample_rates.h"
#include "tools/host/outputs/interruptions.h"
#include "tools/host/outputs/process_limits.h"
#include "tools/host/run/host_error.h"
#include "tools/host/run/host_run.h"
#include "version/tarvic_version.h"

namespace {
// Exit statuses as --help states them: 1 when the work failed, 2 for a malformed command line.
constexpr int kFailed = 1;
constexpr int kUsageError = 2;
// Fits the four digits jobCountCheck accepts, so std::stoi there can never overflow.
constexpr int kMostJobs = 4096;

constexpr const char* kDescription =
    "Loads a VST 2.4 effect library (Tarvic, tarvic.so) the way a host does and runs it offline:\n"
    "applies a program, parameter settings or a preset; processes WAV, FLAC, AIFF or Ogg files,\n"
    "one or a batch of them at once; lists what a host sees; plots the frequency response;\n"
    "saves presets and chunks; opens the effect's own editor in a window to design in.";

// Shown after the option list by --help through app.footer; a raw string literal, so quotes,
// backslashes and line breaks print as written.
constexpr const char* kExamples = R"(Settings (--set, repeatable, applied in order):
  NAME=VALUE     a parameter by the name and plain value --list shows,
                 e.g. "Gain 3=-4.5", "Q Factor 1=2", "Centre Frequency 2=1200"
  INDEX=VALUE    a parameter by index (0-29) and normalised value (0 to 1), e.g. "12=0.25"
  Values outside a parameter's range are refused unless --force is given.

Order of work: the sample rate (the input's, else --sample-rate), --program, a loaded bank
or program (a program lands in the selected one), the --set settings; then the editor with
--edit, until its window is closed; then --list, the saved presets and chunks, the plot, the
audio with its spectra.
Outputs are written whole or not at all; existing files are kept unless --overwrite.

--edit opens the effect's own editor in a window on $DISPLAY (without one: exit 1); its title
shows the parameter being moved and its value. Closing the window goes on with the run: what
was set in the editor is saved and processed as if given with --set. Nothing is written before.

Batches: several -i, or a folder (its audio files, not its subfolders or hidden files), go
into the folder -o names (ending in '/', or existing), each under its input's name (.wav for
inputs neither .wav nor .flac). -j jobs process files at once, each with an effect of its own;
every output is the same as a run on its file alone. A file that fails is reported and the
others go on; outputs of files that are done stay when the batch is interrupted.

Examples:
  tarvic-host -p ~/.vst/tarvic.so --list
  tarvic-host -p ~/.vst/tarvic.so -i voice.wav -o voice-eq.wav \
      --set "Gain 3=-4.5" --set "Centre Frequency 3=250" --set "Q Factor 3=2"
  tarvic-host -p ~/.vst/tarvic.so -i take.flac -o take-eq.flac --keep-format --program 2
  tarvic-host -p ~/.vst/tarvic.so --set "Gain 7=6" --plot curve.png --save-preset bright.fxp
  tarvic-host -p ~/.vst/tarvic.so --load-preset bright.fxp -i in.wav -o out.wav --plot out.png
  tarvic-host -p ~/.vst/tarvic.so --edit --load-preset bright.fxp --save-preset brighter.fxp \
      -i in.wav -o out.wav
  tarvic-host -p ~/.vst/tarvic.so -i takes/ -i intro.flac -o processed/ -j 4 --program 2
  tarvic-host -p ~/.vst/tarvic.so -i in.wav -o out.wav --set "Gain 5=12" --spectrum what.png

Exit status: 0 on success, 1 when the work failed (in a batch: when any file failed, though
the others are written), 2 for a malformed command line.)";

// A rate as a number of Hz in the range the tool works with; NaN and infinity are no rates.
CLI::Validator sampleRateCheck() {
    // CLI11 takes an empty string as acceptance and any other text as the reason for refusing; the
    // empty description keeps the help text free of an extra note.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double rate = 0;
            // Text that is no number, such as "44k", fails the cast; a number outside the range
            // isWorkableSampleRate accepts fails after it.
            if (!CLI::detail::lexical_cast(text, rate) || !isWorkableSampleRate(rate))
                return "'" + text + "' is no sample rate: " + workableSampleRates();
            return "";
        },
        "");
}

// A whole number of jobs; CLI11's own words for "", "1.5" or "0" name no option.
CLI::Validator jobCountCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Only digits, at most four, so "+3", " 3" and "1.5" are refused before std::stoi sees
            // them; "0009" passes as 9.
            const bool digits =
                !text.empty() && text.size() <= 4 &&
                std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            // "0" and "5000" pass the digit test but not the range, and get the same message.
            if (digits && std::stoi(text) >= 1 && std::stoi(text) <= kMostJobs) return "";
            return "the files processed at once must be a whole number from 1 to " +
                   std::to_string(kMostJobs) + ", not '" + text + "'";
        },
        "");
}

// Each option writes into `options` when app.parse runs; the group names become headings in
// --help.
void addOptions(CLI::App& app, HostOptions& options) {
    app.add_option("-p,--plugin", options.pluginPath, "The effect library to load (tarvic.so)")
        ->required()
        ->type_name("FILE");

    const auto* audio = "Audio";
    // One value per -i: several inputs need -i repeated, each adding to inputPaths.
    app.add_option("-i,--input", options.inputPaths,
                   "Audio file (mono or stereo) or folder to process; repeatable")
        ->type_name("FILE|DIR")
        ->allow_extra_args(false)
        ->group(audio);
    app.add_option("-o,--output", options.outputPath,
                   "Processed file: .wav (32-bit float) or .flac (24-bit); DIR/ for a batch")
        ->type_name("FILE|DIR/")
        ->group(audio);
    // hardware_concurrency may report 0, so the default shown is at least 1.
    app.add_option("-j,--jobs", options.jobs,
                   "Files of a batch processed at once (default: one per processor, here " +
                       std::to_string(std::max(1u, std::thread::hardware_concurrency())) + ")")
        ->type_name("N")
        ->check(jobCountCheck())
        ->group(audio);
    app.add_flag("--keep-format", options.keepSampleFormat,
                 "Write the input's sample format instead (e.g. 16-bit)")
        ->group(audio);
    // capture_default_str shows blockSize's starting value in --help; the range is 1 to 1048576
    // frames, with its own description hidden.
    app.add_option("-b,--block-size", options.blockSize, "Frames per processing block")
        ->type_name("FRAMES")
        ->capture_default_str()
        ->check(CLI::Range(1, 1 << 20).description(""))
        ->group(audio);
    app.add_option("-r,--sample-rate", options.sampleRate,
                   "Sample rate in Hz when there is no input (for --plot and presets)")
        ->type_name("HZ")
        ->capture_default_str()
        ->check(sampleRateCheck())
        ->group(audio);

    const auto* settings = "Settings";
    app.add_option("--program", options.program, "Select this program (0-15)")
        ->type_name("N")
        ->group(settings);
    // One setting per --set, so a name with spaces must reach the program as one quoted argument.
    app.add_option("-s,--set", options.parameterSettings,
                   "Set a parameter: NAME=VALUE or INDEX=VALUE (see below)")
        ->type_name("SETTING")
        ->allow_extra_args(false)
        ->group(settings);
    app.add_flag("--force", options.force, "Accept values outside a parameter's range")
        ->group(settings);
    app.add_option("--load-preset", options.presetToLoad, "Load an .fxp program or .fxb bank")
        ->type_name("FILE")
        ->group(settings);
    app.add_option("--load-chunk", options.chunkToLoad, "Load a raw program or bank chunk")
        ->type_name("FILE")
        ->group(settings);
    app.add_flag("--edit", options.edit, "Design in the effect's editor (a window on $DISPLAY)")
        ->group(settings);
    app.add_option("--save-preset", options.presetToSave,
                   "Save the program (.fxp) or the bank (.fxb)")
        ->type_name("FILE")
        ->group(settings);
    app.add_option("--save-program-chunk", options.programChunkToSave,
                   "Save the program's raw chunk")
        ->type_name("FILE")
        ->group(settings);
    app.add_option("--save-bank-chunk", options.bankChunkToSave, "Save the bank's raw chunk")
        ->type_name("FILE")
        ->group(settings);

    const auto* looking = "Looking";
    app.add_flag("-l,--list", options.list, "List identity, programs and parameters")
        ->group(looking);
    app.add_option("--plot", options.plotPath, "Draw the magnitude response to a PNG")
        ->type_name("FILE.png")
        ->group(looking);
    app.add_option("--spectrum", options.spectrumPath,
                   "Draw the input's and output's average spectra and the response to a PNG "
                   "(with -i and -o)")
        ->type_name("FILE.png")
        ->group(looking);
    app.add_option("--editor-picture", options.editorPicturePath,
                   "Draw the editor as a host shows it to a PNG (on $DISPLAY, or on a "
                   "private Xvfb when there is none)")
        ->type_name("FILE.png")
        ->group(looking);

    // Given no group, these two are listed under the default heading.
    app.add_flag("--overwrite", options.overwrite, "Replace existing output files");
    app.add_flag("-q,--quiet", options.quiet, "Show no progress bar");
}

// Settings alone (--program, --set, --load-preset, --load-chunk, --force) write nothing, so they
// do not count as work.
bool hasWork(const HostOptions& options) {
    return options.list || options.edit || !options.inputPaths.empty() ||
           !options.outputPath.empty() || !options.plotPath.empty() ||
           !options.editorPicturePath.empty() || !options.spectrumPath.empty() ||
           !options.presetToSave.empty() || !options.programChunkToSave.empty() ||
           !options.bankChunkToSave.empty();
}

// Answers the status so callers can return it straight from main.
int reportError(const std::string& message, int status) {
    std::cerr << kToolName << ": error: " << message << '\n';
    return status;
}

// Whether everything written to stdout arrived; says so in one line when not.
bool writtenOut(const std::string& what) {
    // requireWritten reports a failed stdout as a HostError, which is turned into one line on
    // stderr.
    try {
        requireWritten(std::cout, what);
        return true;
    } catch (const HostError& error) {
        reportError(error.what(), kFailed);
        return false;
    }
}
} // namespace

int main(int argc, char** argv) {
    HostOptions options;
    CLI::App app{kDescription, kToolName};
    app.footer(kExamples);
    // Wide enough for the longest option with its type, such as "--save-program-chunk FILE".
    app.get_formatter()->column_width(34);
    addOptions(app, options);
    // parse throws CLI::CallForVersion when --version is given, caught below.
    app.set_version_flag("--version", std::string(kToolName) + " " + kTarvicVersion,
                         "Show the version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForVersion& version) {
        // errno is cleared before writing, so a value requireWritten finds afterwards comes from
        // this write.
        errno = 0;
        std::cout << version.what() << '\n';
        return writtenOut("the version") ? 0 : kFailed;
    } catch (const CLI::CallForHelp&) {
        errno = 0;
        std::cout << app.help();
        return writtenOut("the help") ? 0 : kFailed;
    } catch (const CLI::ParseError& error) {
        // Unknown options, bad values and the validators' messages all end here with status 2.
        return reportError(std::string(error.what()) + " (see --help)", kUsageError);
    }
    // Without this, a command of settings only would run and leave nothing behind.
    if (!hasWork(options))
        return reportError("nothing to do: give --list, --input/--output, --plot, --edit or a "
                           "--save option (see --help)",
                           kUsageError);
    // Set up before runHost begins any work, so an interruption during it is caught.
    catchInterruptions(kToolName);
    raiseOpenFileLimit();
    // Whatever goes wrong ends in one line and a failed status, never in the runtime's abort.
    try {
        runHost(options);
    } catch (const AbandonedCallError& error) {
        reportError(error.what(), kFailed);
        std::cerr.flush();
        std::_Exit(kFailed);
    } catch (const HostError& error) {
        // Any other failure becomes one line on stderr and status 1.
        return reportError(error.what(), kFailed);
    } catch (const std::exception& error) {
        return reportError(std::string("unexpected failure: ") + error.what(), kFailed);
    } catch (...) {
        return reportError("unexpected failure", kFailed);
    }
    // Checked last, so a --list cut off by a full disk or a closed pipe still ends with status 1.
    return writtenOut("the standard output") ? 0 : kFailed;
}
