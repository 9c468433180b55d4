// A real folder under the system's temporary folder, removed with everything in it when
// the test ends. Names are UTF-8, as the core keeps them.
#pragma once

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/os/files.h"

namespace qm::testing {

inline std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::filesystem::path FromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

class TempFolder {
public:
    explicit TempFolder(const std::string& leaf = "") {
        static std::atomic<int> counter{0};
        // Tests of several programs run at once: the random part keeps their folders apart.
        static const unsigned run = std::random_device{}();
        root_ = std::filesystem::temp_directory_path() /
                FromUtf8("qm-test-" + std::to_string(run) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
        folder_ = leaf.empty() ? root_ : root_ / FromUtf8(leaf);
        std::filesystem::create_directories(folder_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        for (auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    // The folder's text as the folder list would report it: no trailing separator.
    std::string path() const { return Utf8(folder_); }
    std::filesystem::path fs() const { return folder_; }
    std::string File(const std::string& name) const { return Utf8(folder_ / FromUtf8(name)); }

    void Write(const std::string& name, const std::string& content) const {
        std::ofstream out(folder_ / FromUtf8(name), std::ios::binary);
        out << content;
    }
    void WriteBytes(const std::string& name, const Bytes& content) const {
        Write(name, std::string(content.begin(), content.end()));
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder_ / FromUtf8(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void MakeFolder(const std::string& name) const {
        std::filesystem::create_directories(folder_ / FromUtf8(name));
    }
    // The folder's entries, sorted: what a test compares a whole file set against.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(Utf8(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path root_;
    std::filesystem::path folder_;
};

}  // namespace qm::testing
