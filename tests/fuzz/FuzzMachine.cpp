/*
 * Builds one temporary machine per process: the first Scratch call constructs a static Machine
 * that makes a unique temporary folder, creates its subfolders and points the environment at them.
 * WriteInput puts inputs in its scratch folder, and the folder is removed when statics are
 * destroyed at exit.
 */
#include "tests/fuzz/FuzzMachine.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace orvex::fuzz {
namespace {

class Machine {
public:
    Machine() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-fuzz-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place; if that fails, the run aborts instead of touching
        // the user's folders.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        for (const char* sub : {"root", "config", "data", "desktop", "semaphores", "scratch"})
            std::filesystem::create_directories(folder_ / sub);
        ::setenv("ORVEX_ROOT", (folder_ / "root").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        ::setenv("XDG_DESKTOP_DIR", (folder_ / "desktop").c_str(), 1);
        ::setenv("ORVEX_SEMAPHORE_DIR", (folder_ / "semaphores").c_str(), 1);
        ::unsetenv("ORVEX_CODEPAGE");
        scratch_ = folder_ / "scratch";
    }
    ~Machine() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::filesystem::path& Scratch() const { return scratch_; }

private:
    std::filesystem::path folder_, scratch_;
};

}  // namespace

const std::filesystem::path& FuzzMachine::Scratch() {
    // The function-local static is built once, on the first call, so a target calls Scratch before
    // any setting is read.
    static const Machine machine;
    return machine.Scratch();
}

std::filesystem::path FuzzMachine::WriteInput(std::string_view name, const uint8_t* data, size_t size) {
    const std::filesystem::path file = Scratch() / name;
    // The trunc flag replaces the previous run's input of the same name.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    return file;
}

void FuzzMachine::Check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: this does not hold: %s\n", property);
    std::abort();
}

}  // namespace orvex::fuzz
