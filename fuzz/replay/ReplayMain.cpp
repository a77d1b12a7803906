// The entry point of a fuzz target for replaying its corpus without
// libFuzzer: each argument is an input file or a folder of them, and every
// input goes once through the target, in the sanitized native build. A crash,
// a broken promise or a sanitizer report ends the run with a failing status;
// so does an input still running after ten seconds, taken for a hang, and so
// does finding no input, so that a corpus that went missing does not pass
// unnoticed.

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

constexpr unsigned kSecondsPerInput = 10;

void StopHungInput(int) {
    constexpr char message[] = "an input ran out of time: a hang\n";
    // Only async-signal-safe calls here: the input is stopped midway.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
}

// The files named, and those of the folders named, in name order.
std::vector<fs::path> InputsOf(char** arguments, int count) {
    std::vector<fs::path> inputs;
    for (int i = 0; i < count; ++i) {
        const fs::path argument(arguments[i]);
        if (!fs::is_directory(argument)) {
            inputs.push_back(argument);
            continue;
        }
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(argument))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    return inputs;
}

bool Replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Exactly the input's size, as libFuzzer gives it, so that a read past
    // its end is an AddressSanitizer report.
    const auto input = std::make_unique<std::uint8_t[]>(bytes.size());
    std::memcpy(input.get(), bytes.data(), bytes.size());
    std::fprintf(stderr, "replaying %s (%zu bytes)\n", file.c_str(), bytes.size());
    alarm(kSecondsPerInput);
    LLVMFuzzerTestOneInput(input.get(), bytes.size());
    alarm(0);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <input file or folder>...\n", argv[0]);
        return 2;
    }
    std::signal(SIGALRM, StopHungInput);
    const std::vector<fs::path> inputs = InputsOf(argv + 1, argc - 1);
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    for (const fs::path& input : inputs)
        if (!Replay(input))
            return 1;
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
