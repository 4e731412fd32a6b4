/*
 * Decides whether paths name one file by the device and inode that stat reports, so different
 * spellings of a file, and links to it, meet. A path not yet made takes its folder's device and
 * inode with its own name, so two outputs still to be made in one folder match only when their
 * names match. refuseSharedFiles enters every read first, then each write in turn; a write whose
 * identity is already there, as a read or an earlier write, throws naming both roles.
 */
#include "tools/host/outputs/file_identity.h"

#include <sys/stat.h>

#include <map>

#include "tools/host/run/host_error.h"

namespace {

std::string describe(const RoleOfFile& file) {
    return "'" + file.path + "' (" + file.role + ")";
}

[[noreturn]] void refuseShared(const RoleOfFile& earlier, const RoleOfFile& later) {
    // One spelling in two roles is named once; two spellings of one file are both named.
    if (earlier.path == later.path)
        throw HostError("'" + later.path + "' is both " + earlier.role + " and " + later.role);
    throw HostError(describe(later) + " and " + describe(earlier) + " are the same file");
}

} // namespace

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<FileIdentity> identityOf(const std::string& path) {
    if (path.empty()) return std::nullopt;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return FileIdentity{info.st_dev, info.st_ino, ""};
    const std::string name = nameOf(path);
    // For "a/" the name is empty, and "." or ".." name no file within the folder, so these get no
    // identity.
    if (name.empty() || name == "." || name == ".." || stat(folderOf(path).c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino, name};
}

// Each path is looked up once, so a batch of thousands of files costs thousands of lookups.
void refuseSharedFiles(const std::vector<RoleOfFile>& reads,
                       const std::vector<RoleOfFile>& writes) {
    std::map<FileIdentity, const RoleOfFile*> seen;
    for (const RoleOfFile& read : reads)
        if (const std::optional<FileIdentity> identity = identityOf(read.path))
            seen.emplace(*identity, &read);
    for (const RoleOfFile& write : writes) {
        const std::optional<FileIdentity> identity = identityOf(write.path);
        if (!identity) continue;
        const auto [earlier, added] = seen.emplace(*identity, &write);
        if (!added) refuseShared(*earlier->second, write);
    }
}
