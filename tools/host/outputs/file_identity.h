// Which file a path names, however it is spelled ("o.wav", "./o.wav", "$PWD/o.wav", a link to
// it), so that a run never writes over what it reads and never writes one file twice.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name; // for a file that does not exist yet: its name in the folder above

    bool operator<(const FileIdentity& other) const {
        if (device != other.device) return device < other.device;
        if (inode != other.inode) return inode < other.inode;
        return name < other.name;
    }
};

// The folder a path names its file in ("." for a bare name), and the file's name in it.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// An existing file's device and inode (links followed); for one that does not exist, its
// folder's with its name. Nothing when neither can be found.
std::optional<FileIdentity> identityOf(const std::string& path);

// A file the run names, and the part it plays ("the input", "the --plot output").
struct RoleOfFile {
    std::string path;
    std::string role;
};

// Throws HostError, naming both roles, when an output is one of the files read, or two outputs
// are one file.
void refuseSharedFiles(const std::vector<RoleOfFile>& reads, const std::vector<RoleOfFile>& writes);
