/*
 * Makes a fresh, uniquely named folder per test under the scratch root and removes it with all it
 * holds when the object goes; free helpers check, read, write and make paths.
 */
#include "tests/tools/scratch_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

ScratchFolder::ScratchFolder() {
    std::filesystem::create_directories(TARVIC_SCRATCH_ROOT);
    // mkdtemp fills in the six trailing X's in place and creates the folder, so the string must be
    // writable and end in exactly "XXXXXX".
    std::string pattern = std::string(TARVIC_SCRATCH_ROOT) + "/run-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    folder = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Errors are swallowed so the destructor never throws.
    std::filesystem::remove_all(folder, ignored);
}

std::set<std::string> ScratchFolder::entriesOf(const std::string& path) {
    std::set<std::string> names;
    // Lists only the folder's direct entries; a path that is not a folder throws.
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.insert(entry.path().filename().string());
    return names;
}

bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void makeFolder(const std::string& path) {
    std::filesystem::create_directories(path);
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
