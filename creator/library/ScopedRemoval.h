#pragma once

#include <filesystem>
#include <vector>

// Files a step made that go again when the step ends, whatever way it ends, unless kept.
// One owner, one thread; never throws from its destructor.
namespace Vantrel::KRD {

class ScopedRemoval {
  public:
    ScopedRemoval() = default;
    ~ScopedRemoval() {
        for (const auto& file : files) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    }
    ScopedRemoval(const ScopedRemoval&) = delete;
    ScopedRemoval& operator=(const ScopedRemoval&) = delete;

    void Add(const std::filesystem::path& file) { files.push_back(file); }
    // The file stays (it became a result).
    void Keep(const std::filesystem::path& file) { std::erase(files, file); }

  private:
    std::vector<std::filesystem::path> files;
};

} // namespace Vantrel::KRD
