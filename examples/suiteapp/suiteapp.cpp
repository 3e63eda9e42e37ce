// suiteapp: a stand-in for one of the suite's programs. While it runs it holds the semaphore that
// tells the update program it is running: "Global\" followed by its own full Windows-form path with
// the backslashes removed. When ORVEX_SUITEAPP_LOG names a file, it appends "started <pid>" to it
// once the semaphore is held. It runs until SIGTERM or SIGINT.
#include "platform/runtime/Strings.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Paths.h"
#include "platform/win32/SemaphoreApi.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace orvex;

int main() {
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &endSignals, nullptr);

    const std::string self = win32::Paths::ToWindows(std::filesystem::canonical("/proc/self/exe"));
    const std::string name = "Global\\" + runtime::Replace(self, "\\", "");
    // A present but empty access list: every account may open the semaphore.
    win32::SECURITY_DESCRIPTOR descriptor{};
    win32::InitializeSecurityDescriptor(&descriptor, win32::SECURITY_DESCRIPTOR_REVISION);
    win32::SetSecurityDescriptorDacl(&descriptor, win32::TRUE, nullptr, win32::FALSE);
    win32::SECURITY_ATTRIBUTES attributes{sizeof(win32::SECURITY_ATTRIBUTES), &descriptor, win32::FALSE};
    const win32::HANDLE semaphore = win32::CreateSemaphoreA(&attributes, 0, 1, name);
    if (semaphore == 0) {
        std::fprintf(stderr, "suiteapp: cannot create the semaphore %s\n", name.c_str());
        return 1;
    }
    if (const char* log = std::getenv("ORVEX_SUITEAPP_LOG")) {
        if (std::FILE* file = std::fopen(log, "a")) {
            std::fprintf(file, "started %d\n", static_cast<int>(::getpid()));
            std::fclose(file);
        }
    }
    int received = 0;
    sigwait(&endSignals, &received);
    win32::CloseHandle(semaphore);
    return 0;
}
