#include "tools/host/batch/batch_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "tools/host/audio/audio_files.h"
#include "tools/host/audio/audio_pipeline.h"
#include "tools/host/audio/progress_bar.h"
#include "tools/host/batch/batch_plan.h"
#include "tools/host/outputs/interruptions.h"
#include "tools/host/outputs/pending_outputs.h"
#include "tools/host/outputs/process_limits.h"
#include "tools/host/plugin/effect_instance.h"
#include "tools/host/plugin/plugin_library.h"
#include "tools/host/run/host_error.h"
#include "tools/host/run/run_files.h"
#include "tools/host/run/run_steps.h"

namespace {
// How often the main thread redraws the bar while no file ends.
constexpr std::chrono::milliseconds kProgressInterval{100};

// What opening an input told before the batch starts.
struct Inspection {
    bool readable = false;
    int sampleRate = 0;
    int64_t frames = 0; // 0 when the header does not say
    std::string failure;
};

// The end of one file, handed from its job to the main thread.
struct FinishedFile {
    size_t file = 0;
    std::unique_ptr<PendingOutputs> output; // complete, not yet placed; null when it failed
    std::string failure;
};

// A message that names the file it is about: most already name the input or the output.
std::string aboutFile(const AudioJob& job, const std::string& message) {
    if (message.find("'" + job.input + "'") != std::string::npos ||
        message.find("'" + job.output + "'") != std::string::npos)
        return message;
    return "'" + job.input + "': " + message;
}

// A job holds its input and its output open, and one finished output of it may wait, open, to be
// placed while it opens the next two (see `unplaced`); the rest of the run holds a few more.
constexpr size_t kDescriptorsAJob = 4;
constexpr size_t kDescriptorsBesideJobs = 64;

// As many jobs as the process's open-file limit leaves room for, said once when fewer than
// were asked for.
size_t jobsTheFileLimitAllows(size_t wanted) {
    const size_t limit = raiseOpenFileLimit();
    const size_t room = limit > kDescriptorsBesideJobs ? limit - kDescriptorsBesideJobs : 0;
    const size_t allowed = std::max<size_t>(1, room / kDescriptorsAJob);
    if (wanted <= allowed) return wanted;
    std::cerr << kToolName << ": " << wanted << " jobs lowered to " << allowed
              << ": the process may open " << limit << " files at once\n";
    return allowed;
}

size_t jobCount(const HostOptions& options, size_t files) {
    const size_t wanted =
        options.jobs > 0 ? size_t(options.jobs) : std::max(1u, std::thread::hardware_concurrency());
    return jobsTheFileLimitAllows(std::min(wanted, files));
}

class Batch {
  public:
    Batch(const HostOptions& options, std::vector<AudioJob> files)
        : options(options), files(std::move(files)) {}
    ~Batch();

    // Answers how many files failed.
    size_t run();
    size_t fileCount() const { return files.size(); }

  private:
    void inspectInputs();
    void writeSettingsOutputs(PendingOutputs& settings);
    void startJobs();
    void placeFilesAsTheyEnd();
    void place(FinishedFile& finished);
    void report(const std::string& message);

    // On a job's thread.
    void work();
    std::unique_ptr<PendingOutputs> process(const AudioJob& job, int64_t& framesCounted);

    const HostOptions& options;
    const std::vector<AudioJob> files;
    std::vector<Inspection> inspections;
    std::vector<size_t> order; // the readable files, longest first
    std::optional<PluginLibrary> library;
    std::optional<ProgressBar> progress;
    size_t failures = 0;

    std::vector<std::thread> jobs;
    std::atomic<size_t> nextInOrder{0};
    std::atomic<int64_t> framesDone{0};
    std::mutex finishing;
    std::condition_variable fileFinished;
    std::deque<FinishedFile> finished;
    // Finished files not yet placed, each holding its output open: a job starts its next file
    // only while fewer wait than there are jobs, so the files open stay within what each job
    // was counted for however far placing falls behind.
    size_t unplaced = 0;
    std::condition_variable filePlaced;
    size_t jobTotal = 0; // set before the first job starts
};

Batch::~Batch() {
    for (std::thread& job : jobs)
        if (job.joinable()) job.join();
}

size_t Batch::run() {
    refuseClashingFiles(options, files);
    PendingOutputs settings(options.overwrite);
    claimSettingsOutputs(settings, options);
    inspectInputs();
    library.emplace(options.pluginPath);
    writeSettingsOutputs(settings);
    // Unreadable inputs are reported only now: a refused setting ends the run before them.
    for (size_t file = 0; file < files.size(); ++file)
        if (!inspections[file].readable) report(aboutFile(files[file], inspections[file].failure));
    startJobs();
    placeFilesAsTheyEnd();
    return failures;
}

// Each input is opened once and its output claimed, so that files that cannot be read or
// written are known before any work and the bar knows the batch's length.
void Batch::inspectInputs() {
    inspections.resize(files.size());
    for (size_t file = 0; file < files.size(); ++file) {
        Inspection& inspection = inspections[file];
        try {
            const AudioReader reader(files[file].input);
            PendingOutputs(options.overwrite).claim(files[file].output);
            outputFileFormat(files[file].output, reader.format().format, options.keepSampleFormat);
            inspection = {true, reader.format().sampleRate, reader.format().frames, ""};
            order.push_back(file);
        } catch (const HostError& error) {
            inspection.failure = error.what();
            ++failures;
        }
    }
    // Longest first: the jobs end close together instead of one long file running on alone.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return inspections[a].frames > inspections[b].frames;
    });
}

// At the first readable input's rate, as a run on that file alone would make them.
void Batch::writeSettingsOutputs(PendingOutputs& settings) {
    float sampleRate = options.sampleRate;
    for (const Inspection& inspection : inspections)
        if (inspection.readable) {
            sampleRate = float(inspection.sampleRate);
            break;
        }
    {
        EffectInstance effect(*library);
        effect.prepare(sampleRate, options.blockSize);
        configureEffect(effect, *library, options);
        lookAndSave(effect, settings, options);
    }
    // The interruptions wait from here until the jobs have started, which never take them.
    settings.commit();
    if (!options.presetToSave.empty() || !options.programChunkToSave.empty() ||
        !options.bankChunkToSave.empty() || !options.plotPath.empty() ||
        !options.editorPicturePath.empty())
        noteOutputsPlaced();
}

void Batch::startJobs() {
    int64_t totalFrames = 0;
    double totalSeconds = 0;
    for (size_t file : order) {
        totalFrames += inspections[file].frames;
        totalSeconds += double(inspections[file].frames) / inspections[file].sampleRate;
    }
    progress.emplace(std::cerr, totalFrames, totalFrames ? totalSeconds / totalFrames : 0.0,
                     ProgressBar::wanted(options.quiet, totalSeconds));
    jobTotal = jobCount(options, order.size());
    for (size_t job = jobTotal; job > 0; --job)
        jobs.emplace_back([this] { work(); });
    releaseInterruptions();
}

void Batch::placeFilesAsTheyEnd() {
    std::unique_lock<std::mutex> lock(finishing);
    for (size_t left = order.size(); left > 0;) {
        fileFinished.wait_for(lock, kProgressInterval, [this] { return !finished.empty(); });
        std::deque<FinishedFile> ready;
        ready.swap(finished);
        lock.unlock();
        for (FinishedFile& file : ready) {
            place(file);
            --left;
        }
        progress->update(framesDone);
        lock.lock();
        unplaced -= ready.size();
        filePlaced.notify_all();
    }
    lock.unlock();
    progress->finish();
}

void Batch::place(FinishedFile& file) {
    if (file.output) {
        try {
            file.output->commit();
            noteOutputsPlaced();
        } catch (const HostError& error) {
            file.failure = error.what();
        }
        // An interruption that came while the file was placed ends the run here.
        releaseInterruptions();
    }
    if (file.failure.empty()) return;
    ++failures;
    report(aboutFile(files[file.file], file.failure));
}

void Batch::report(const std::string& message) {
    if (progress) progress->breakLine();
    std::cerr << kToolName << ": error: " << message << std::endl;
}

void Batch::work() {
    for (size_t next;;) {
        {
            std::unique_lock<std::mutex> lock(finishing);
            filePlaced.wait(lock, [this] { return unplaced < jobTotal; });
        }
        if ((next = nextInOrder++) >= order.size()) break;
        FinishedFile done;
        done.file = order[next];
        int64_t framesCounted = 0;
        try {
            done.output = process(files[done.file], framesCounted);
        } catch (const HostError& error) {
            done.failure = error.what();
        } catch (const std::exception& error) {
            done.failure = std::string("unexpected failure: ") + error.what();
        } catch (...) {
            done.failure = "unexpected failure";
        }
        // What a failed file did not process counts as done, so the bar still ends full.
        if (!done.output) framesDone += inspections[done.file].frames - framesCounted;
        {
            const std::lock_guard<std::mutex> lock(finishing);
            finished.push_back(std::move(done));
            ++unplaced;
        }
        fileFinished.notify_one();
    }
}

// The steps of a run on this file alone, in the same order, with an effect of its own.
std::unique_ptr<PendingOutputs> Batch::process(const AudioJob& job, int64_t& framesCounted) {
    auto output = std::make_unique<PendingOutputs>(options.overwrite);
    output->claim(job.output);
    AudioReader reader(job.input);
    AudioPipeline pipeline(reader, options.blockSize);
    EffectInstance effect(*library);
    const AudioFormat& input = reader.format();
    effect.prepare(float(input.sampleRate), options.blockSize);
    configureEffect(effect, *library, options);
    const int format = outputFileFormat(job.output, input.format, options.keepSampleFormat);
    AudioWriter writer(output->begin(job.output), format, input.channels, input.sampleRate,
                       input.frames);
    pipeline.run(effect, writer, [this, &framesCounted](int64_t done) {
        framesDone += done - framesCounted;
        framesCounted = done;
    });
    writer.finish();
    return output;
}
} // namespace

void runBatch(const HostOptions& options) {
    if (options.outputPath.empty()) throw HostError("--input and --output go together");
    // Each file has an effect of its own, set up from the command line: what one editor set could
    // reach none of them.
    if (options.edit)
        throw HostError("--edit designs for one file; for a batch, save the design with "
                        "--save-preset and give it with --load-preset");
    if (!options.spectrumPath.empty())
        throw HostError("--spectrum draws the spectra of one file: give one --input and an "
                        "--output file");
    std::vector<std::string> skipped;
    Batch batch(options, planBatch(options.inputPaths, options.outputPath, &skipped));
    for (const std::string& entry : skipped)
        std::cerr << kToolName << ": skipped " << entry << '\n';
    const size_t failed = batch.run();
    if (failed > 0)
        throw HostError(std::to_string(failed) + " of " + std::to_string(batch.fileCount()) +
                        " files failed");
}
