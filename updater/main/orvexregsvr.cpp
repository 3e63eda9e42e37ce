// orvexregsvr: the update program's helper for self-registering libraries, one short process per call
// so that each call loads the library file as it is on disk now.
//   orvexregsvr /test FILE          exit code 0 when FILE loads and exports "DllRegisterServer", else 1
//   orvexregsvr /call ENTRY FILE    runs FILE's exported routine ENTRY once; exit code 0 when it ran,
//                                   1 when FILE does not load or lacks ENTRY
// Exit code 2 for other arguments. While a call runs, descriptor 3 (when open) receives "L" once the
// routine is found and "E" once it has returned, so that the caller can time the routine alone.
#include "platform/win32/Library.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

void Report(char what) {
    const ssize_t ignored = ::write(3, &what, 1);  // a caller that stopped waiting reads nothing
    (void)ignored;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvex::win32;
    std::signal(SIGPIPE, SIG_IGN);
    if (argc == 3 && std::strcmp(argv[1], "/test") == 0) {
        const HMODULE library = LoadLibraryA(argv[2]);
        return library != nullptr && GetProcAddress(library, "DllRegisterServer") != nullptr ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "/call") == 0) {
        const HMODULE library = LoadLibraryA(argv[3]);
        if (library == nullptr) return 1;
        const auto entry = reinterpret_cast<int32_t (*)()>(GetProcAddress(library, argv[2]));
        if (entry == nullptr) return 1;
        Report('L');
        entry();
        Report('E');
        return 0;
    }
    std::cerr << "usage: orvexregsvr /test FILE | /call ENTRY FILE\n";
    return 2;
}
