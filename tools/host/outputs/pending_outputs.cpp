#include "tools/host/outputs/pending_outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "tools/host/outputs/file_identity.h"
#include "tools/host/outputs/interruptions.h"
#include "tools/host/run/host_error.h"

namespace {
// Short whatever the target's name, so a target of the longest name a folder allows works.
constexpr const char* kTemporaryName = "tarvic-host.partial-";

bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string systemError() {
    return std::strerror(errno);
}

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A file system that has no unnamed files says so with one of these; an older kernel, which
// does not know the flag, takes it for O_DIRECTORY and answers EISDIR.
bool noUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Gives the unnamed file of `descriptor` the name `path`; fails with EEXIST when it is taken.
bool linkUnnamed(int descriptor, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != ENOENT || exists(folderOf(path))) return false;
    // Without /proc mounted: the descriptor itself, which needs more rights.
    return linkat(descriptor, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

// Short temporary names in a folder, drawn at random; a caller tries a few before giving up.
class TemporaryNames {
  public:
    static constexpr int kAttempts = 100;
    explicit TemporaryNames(const std::string& folder)
        : folder(folder), random(std::random_device()()) {}
    std::string next() {
        return folder + "/" + kTemporaryName + std::to_string(random() % 1000000000);
    }

  private:
    std::string folder;
    std::mt19937 random;
};

// Links the unnamed file under a fresh temporary name in `folder` and answers that name.
std::string linkUnderTemporaryName(int descriptor, const std::string& folder) {
    TemporaryNames names(folder);
    for (int attempt = 0; attempt < TemporaryNames::kAttempts; ++attempt) {
        const std::string name = names.next();
        if (linkUnnamed(descriptor, name)) return name;
        if (errno != EEXIST) break;
    }
    return "";
}
} // namespace

PendingOutputs::~PendingOutputs() {
    for (Output& output : outputs)
        release(output);
}

void PendingOutputs::release(Output& output) {
    if (output.descriptor >= 0) close(output.descriptor);
    output.descriptor = -1;
    if (!output.temporary.empty()) unlink(output.temporary.c_str());
    output.temporary.clear();
    forgetTemporaryFile(output.signalSlot);
    output.signalSlot = -1;
}

void PendingOutputs::claim(const std::string& target) {
    const bool claimed = std::any_of(outputs.begin(), outputs.end(),
                                     [&](const Output& output) { return output.target == target; });
    if (claimed) throw HostError("'" + target + "' is named as two outputs");
    if (!overwrite && exists(target))
        throw HostError("'" + target + "' exists (use --overwrite to replace it)");
    Output output;
    output.target = target;
    outputs.push_back(output);
}

OutputFile PendingOutputs::begin(const std::string& target) {
    auto output = std::find_if(outputs.begin(), outputs.end(),
                               [&](const Output& candidate) { return candidate.target == target; });
    if (output == outputs.end()) {
        claim(target);
        output = outputs.end() - 1;
    }
    release(*output);
    create(*output);
    return OutputFile{output->descriptor, target};
}

// In the target's folder, so that placing it stays within one file system.
void PendingOutputs::create(Output& output) {
    const std::string folder = folderOf(output.target);
    output.descriptor = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (output.descriptor >= 0) return;
    if (!noUnnamedFiles(errno))
        throw HostError("cannot write '" + output.target + "': " + systemError());
    createNamedTemporary(output, folder);
}

// The name is registered for the interruption handler before the file exists, so a signal
// that comes while it is made, on any thread, still finds it (removing a name not yet made
// costs nothing).
void PendingOutputs::createNamedTemporary(Output& output, const std::string& folder) {
    TemporaryNames names(folder);
    for (int attempt = 0; attempt < TemporaryNames::kAttempts; ++attempt) {
        const std::string name = names.next();
        const int slot = beginTemporaryFile(name);
        if (slot == kRunEnding)
            throw HostError("cannot write '" + output.target + "': the run is ending");
        output.descriptor =
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666 & ~currentUmask());
        if (slot >= 0) temporaryFileMade();
        if (output.descriptor >= 0) {
            output.temporary = name;
            output.signalSlot = slot;
            return;
        }
        const int error = errno;
        forgetTemporaryFile(slot);
        if (error != EEXIST)
            throw HostError("cannot write '" + output.target + "': " + std::strerror(error));
    }
    throw HostError("cannot write '" + output.target + "': no free temporary name");
}

void PendingOutputs::placeUnnamed(const Output& output) const {
    const std::string refusal = "cannot write '" + output.target + "': ";
    // Without overwriting, linking fails on an existing target: a file that appeared meanwhile
    // is not replaced.
    if (!overwrite) {
        if (!linkUnnamed(output.descriptor, output.target))
            throw HostError(refusal + systemError());
        return;
    }
    const std::string temporary =
        linkUnderTemporaryName(output.descriptor, folderOf(output.target));
    if (temporary.empty()) throw HostError(refusal + systemError());
    if (rename(temporary.c_str(), output.target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        throw HostError(refusal + std::strerror(error));
    }
}

void PendingOutputs::placeNamed(const Output& output) const {
    const std::string refusal = "cannot write '" + output.target + "': ";
    if (overwrite) {
        if (rename(output.temporary.c_str(), output.target.c_str()) != 0)
            throw HostError(refusal + systemError());
        return;
    }
    if (link(output.temporary.c_str(), output.target.c_str()) == 0) {
        unlink(output.temporary.c_str());
        return;
    }
    const int linkError = errno;
    if (linkError != EPERM && linkError != EOPNOTSUPP)
        throw HostError(refusal + std::strerror(linkError));
    // Some file systems have no hard links; there a last look before renaming has to do.
    if (exists(output.target)) throw HostError(refusal + "it appeared meanwhile");
    if (rename(output.temporary.c_str(), output.target.c_str()) != 0)
        throw HostError(refusal + systemError());
}

// Some file systems report a failed write only when the file is closed. A named file is closed
// before it is placed; an unnamed one would vanish, so it is closed after, and taken back when
// the close fails (a replaced file cannot be restored).
void PendingOutputs::moveIntoPlace(Output& output) const {
    const bool named = !output.temporary.empty();
    if (!named) placeUnnamed(output);
    const int closed = close(output.descriptor);
    output.descriptor = -1;
    if (closed != 0) {
        const int error = errno;
        if (!named && !overwrite) unlink(output.target.c_str());
        throw HostError("cannot write '" + output.target + "': " + std::strerror(error));
    }
    if (named) placeNamed(output);
}

void PendingOutputs::commit() {
    holdInterruptions();
    std::vector<std::string> placed;
    try {
        for (Output& output : outputs) {
            if (output.descriptor < 0) continue;
            moveIntoPlace(output);
            output.temporary.clear();
            placed.push_back(output.target);
            release(output);
        }
    } catch (const HostError&) {
        // Without overwriting, every placed target is a new file of this run: take them back
        // so the run leaves nothing. Replaced files cannot be restored, so those stay.
        if (!overwrite)
            for (const std::string& target : placed)
                unlink(target.c_str());
        throw;
    }
}

// Read through the stream opened, never more than one byte past the largest size, so a file
// that grows after the size was looked at is refused all the same.
std::vector<unsigned char> readWholeFile(const std::string& path, const std::string& what,
                                         size_t largest) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        throw HostError("cannot read " + what + " '" + path + "': " + systemError());
    if (!S_ISREG(info.st_mode)) throw HostError(what + " '" + path + "' is not a file");
    const auto tooLarge = [&](uint64_t size) {
        return HostError(what + " '" + path + "' has " + std::to_string(size) +
                         " bytes, more than any valid one (" + std::to_string(largest) + ")");
    };
    if (uint64_t(info.st_size) > largest) throw tooLarge(uint64_t(info.st_size));
    std::ifstream file(path, std::ios::binary);
    if (!file) throw HostError("cannot read " + what + " '" + path + "': " + systemError());
    std::vector<unsigned char> bytes(largest + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (file.bad()) throw HostError("cannot read " + what + " '" + path + "'");
    bytes.resize(size_t(file.gcount()));
    if (bytes.size() > largest) throw tooLarge(bytes.size());
    return bytes;
}
