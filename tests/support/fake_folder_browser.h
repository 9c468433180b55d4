// A FolderBrowser with a fixed set of drives, some of them unreadable.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "wizard/chooser.h"

namespace qm::testing {

class FakeFolderBrowser : public wizard::FolderBrowser {
public:
    // Entry text -> its current folder, or nothing for a drive that cannot be read.
    std::map<std::string, std::optional<std::string>> drives = {
        {"a:", std::nullopt}, {"c: [system]", "C:\\Windows"}, {"z:", "Z:\\"}};
    std::vector<std::string> asked;

    std::vector<std::string> DriveEntries() override {
        std::vector<std::string> entries;
        for (const auto& [entry, folder] : drives) entries.push_back(entry);
        return entries;
    }
    std::optional<std::string> CurrentFolderOnDrive(const std::string& entry) override {
        asked.push_back(entry);
        auto found = drives.find(entry);
        return found == drives.end() ? std::nullopt : found->second;
    }
};

}  // namespace qm::testing
