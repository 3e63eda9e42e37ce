#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace orvex::suite {

// Where printed grids go and how they leave the machine.
//
// Every print is a PDF file in the user's print folder: "ORVEX Print" in $XDG_DOCUMENTS_DIR, or in
// ~/Documents when that is not set. When $ORVEX_PRINTER names a printer, a print that is not a preview
// is also handed to the print spooler ("lp -d <printer>"); a preview is opened through the shell
// (xdg-open, when it is installed).
namespace PrintOutput {

std::filesystem::path PrintFolder();
// A new file name in the print folder (created when missing) made of the title, cleaned of every
// character that could leave the folder, and the time of day; a number is added when it is taken.
std::filesystem::path NewFileName(const std::string& title);
// The printer $ORVEX_PRINTER names, if any.
std::optional<std::string> ConfiguredPrinter();
// Hands the file to the spooler and waits for it to take the job; error 482 when it does not.
void Spool(const std::filesystem::path& file, const std::string& printer, const std::string& title);

}  // namespace PrintOutput
}  // namespace orvex::suite
