#pragma once

#include <string>
#include <vector>

#include "wizard/chooser.h"

namespace qm::wizard {

// The machine's drives and folders as the Win32 API reports them.
class Win32FolderBrowser : public FolderBrowser {
public:
    std::vector<std::string> DriveEntries() override;
    std::optional<std::string> CurrentFolderOnDrive(const std::string& driveEntry) override;
};

// The folders inside a folder, sorted, without hidden or system ones.
std::vector<std::string> SubfolderNames(const std::string& folder);

// "C:\" for a drive root, otherwise the folder and the name joined by one backslash.
std::string ChildFolder(const std::string& folder, const std::string& name);

// The folder and each of its ancestors, from the drive root down.
std::vector<std::string> FolderChain(const std::string& folder);

}  // namespace qm::wizard
