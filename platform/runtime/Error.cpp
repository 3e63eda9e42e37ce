/*
 * Maps the runtime's error numbers to their texts and builds the Error exceptions that Raise
 * throws. The table is built once, inside Texts, on first use. ErrorText looks a number up there
 * and falls back to a general text, and the one-argument Error constructor takes its description
 * from ErrorText.
 */
#include "platform/runtime/Error.h"

#include <map>

namespace orvex::runtime {
namespace {

const std::map<int32_t, const char*>& Texts() {
    // A function-local static is initialized once, on the first call, and the language makes that
    // initialization thread-safe, so the table exists whenever an error is first raised.
    static const std::map<int32_t, const char*> texts = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {16, "Expression too complex"},
        {17, "Can't perform requested operation"},
        {18, "User interrupt occurred"},
        {20, "Resume without error"},
        {28, "Out of stack space"},
        {35, "Sub or Function not defined"},
        {47, "Too many DLL application clients"},
        {48, "Error in loading DLL"},
        {49, "Bad DLL calling convention"},
        {51, "Internal error"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {59, "Bad record length"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {63, "Bad record number"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {74, "Can't rename with different drive"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {92, "For loop not initialized"},
        {93, "Invalid pattern string"},
        {94, "Invalid use of Null"},
        {360, "Object already loaded"},
        {361, "Can't load or unload this object"},
        {364, "Object was unloaded"},
        {380, "Invalid property value"},
        {381, "Invalid property array index"},
        {383, "'Property' is read-only"},
        {398, "Client Site not available"},
        {400, "Form already displayed; can't show modally"},
        {401, "Can't show non-modal form when modal form is displayed"},
        {402, "Must close or hide topmost modal form first"},
        {419, "Permission to use object denied"},
        {422, "Property not found"},
        {423, "Property or method not found"},
        {424, "Object required"},
        {429, "ActiveX component can't create object"},
        {430, "Class does not support Automation or does not support expected interface"},
        {438, "Object doesn't support this property or method"},
        {440, "Automation error"},
        {445, "Object doesn't support this action"},
        {448, "Named argument not found"},
        {449, "Argument not optional"},
        {450, "Wrong number of arguments or invalid property assignment"},
        {451, "Property let procedure not defined and property get procedure did not return an object"},
        {453, "Specified DLL function not found"},
        {457, "This key is already associated with an element of this collection"},
        {481, "Invalid picture"},
    };
    return texts;
}

}  // namespace

std::string ErrorText(int32_t number) {
    auto found = Texts().find(number);
    // Any number missing from the table, negative codes included, gets the general text.
    return found != Texts().end() ? found->second : "Application-defined or object-defined error";
}

Error::Error(int32_t number, std::string description, std::string source)
    : std::runtime_error(description), number_(number), description_(std::move(description)),
      source_(std::move(source)) {}

// Delegates, so Error(6) carries "Overflow" and an empty source.
Error::Error(int32_t number) : Error(number, ErrorText(number)) {}

// Always throws, which lets callers such as Fit treat a call as the end of a branch.
void Raise(int32_t number) { throw Error(number); }

void Raise(int32_t number, std::string description, std::string source) {
    // The strings are moved into the Error rather than copied again.
    throw Error(number, std::move(description), std::move(source));
}

}  // namespace orvex::runtime
