#include "tools/host/pending_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/host/host_error.h"

namespace {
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
} // namespace

PendingOutputs::~PendingOutputs() {
    for (const Output& output : outputs)
        if (!output.temporary.empty()) unlink(output.temporary.c_str());
}

void PendingOutputs::claim(const std::string& target) {
    const bool claimed = std::any_of(outputs.begin(), outputs.end(),
                                     [&](const Output& output) { return output.target == target; });
    if (claimed) throw HostError("'" + target + "' is named as two outputs");
    if (!overwrite && exists(target))
        throw HostError("'" + target + "' exists (use --overwrite to replace it)");
    outputs.push_back({target, ""});
}

std::string PendingOutputs::begin(const std::string& target) {
    auto output = std::find_if(outputs.begin(), outputs.end(),
                               [&](const Output& candidate) { return candidate.target == target; });
    if (output == outputs.end()) {
        claim(target);
        output = outputs.end() - 1;
    }
    // Beside the target, so the final rename stays within one file system.
    std::string pattern = target + ".partial-XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) throw HostError("cannot write '" + target + "': " + systemError());
    // mkstemp makes the file private; the output gets the usual permissions instead.
    fchmod(descriptor, 0666 & ~currentUmask());
    close(descriptor);
    output->temporary = pattern;
    return pattern;
}

void PendingOutputs::moveIntoPlace(const Output& output) const {
    if (overwrite) {
        if (rename(output.temporary.c_str(), output.target.c_str()) != 0)
            throw HostError("cannot write '" + output.target + "': " + systemError());
        return;
    }
    // link() fails on an existing target, so a file that appeared meanwhile is not replaced.
    if (link(output.temporary.c_str(), output.target.c_str()) == 0) {
        unlink(output.temporary.c_str());
        return;
    }
    const int linkError = errno;
    const std::string refusal = "cannot write '" + output.target + "': ";
    if (linkError != EPERM && linkError != EOPNOTSUPP)
        throw HostError(refusal + std::strerror(linkError));
    // Some file systems have no hard links; there a last look before renaming has to do.
    if (exists(output.target)) throw HostError(refusal + "it appeared meanwhile");
    if (rename(output.temporary.c_str(), output.target.c_str()) != 0)
        throw HostError(refusal + systemError());
}

void PendingOutputs::commit() {
    std::vector<std::string> placed;
    try {
        for (Output& output : outputs) {
            if (output.temporary.empty()) continue;
            moveIntoPlace(output);
            output.temporary.clear();
            placed.push_back(output.target);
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

std::vector<unsigned char> readWholeFile(const std::string& path, const std::string& what) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw HostError("cannot read " + what + " '" + path + "': " + systemError());
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    if (file.bad()) throw HostError("cannot read " + what + " '" + path + "'");
    return bytes;
}

void writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    if (!file) throw HostError("cannot write '" + path + "'");
}
