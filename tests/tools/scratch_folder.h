// A fresh folder per test inside the build tree, removed afterwards.
#pragma once

#include <set>
#include <string>

class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path(const std::string& name) const { return folder + "/" + name; }
    // The names of everything in the folder, to see that a run left nothing behind.
    std::set<std::string> entries() const { return entriesOf(folder); }
    // The same for any folder.
    static std::set<std::string> entriesOf(const std::string& path);

  private:
    std::string folder;
};

bool fileExists(const std::string& path);
std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);
// Makes the folder and the folders above it.
void makeFolder(const std::string& path);
