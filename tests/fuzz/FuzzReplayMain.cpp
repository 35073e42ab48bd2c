// Replays saved inputs through a fuzz target without libFuzzer: every file named on the command
// line, and every regular file of every folder named there (in name order, not recursing), is
// read whole and handed to LLVMFuzzerTestOneInput once. The normal build links each target with
// this driver and runs it over the target's seeds and regressions, so an input that once failed
// fails the test run again under the sanitizers. Exits 0 when every input ran, 1 when an
// argument cannot be read or names nothing to run; a fault in the target ends the process as
// it would end the fuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The regular files an argument names: itself, or the regular files of the folder.
bool CollectInputs(const std::filesystem::path& argument, std::vector<std::filesystem::path>& out) {
    std::error_code error;
    if (std::filesystem::is_regular_file(argument, error)) {
        out.push_back(argument);
        return true;
    }
    if (!std::filesystem::is_directory(argument, error)) {
        std::cerr << argument.string() << ": neither a file nor a folder\n";
        return false;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argument, error)) {
        if (entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    if (error) {
        std::cerr << argument.string() << ": " << error.message() << "\n";
        return false;
    }
    std::sort(files.begin(), files.end());
    out.insert(out.end(), files.begin(), files.end());
    return true;
}

bool ReadWhole(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!CollectInputs(argv[i], inputs)) {
            return 1;
        }
    }
    if (inputs.empty()) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "replay")
                  << " FILE-OR-FOLDER...: no input to replay\n";
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    for (const std::filesystem::path& file : inputs) {
        if (!ReadWhole(file, bytes)) {
            std::cerr << file.string() << ": cannot be read\n";
            return 1;
        }
        std::cout << "replaying " << file.string() << " (" << bytes.size() << " bytes)"
                  << std::endl;
        // libFuzzer never passes a null pointer, even for an empty input.
        const std::uint8_t empty = 0;
        (void)LLVMFuzzerTestOneInput(bytes.empty() ? &empty : bytes.data(), bytes.size());
    }
    std::cout << inputs.size() << " inputs replayed\n";
    return 0;
}
