// orvexreg: queries, sets and deletes registry values of a machine from a shell.
#include "platform/win32/RegCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return orvex::win32::RunRegCommand(arguments, std::cin, std::cout, std::cerr);
}
