/*
 * Turns the grid's error numbers into texts and raises them as runtime errors whose source is
 * "FlexGrid". Out-of-memory is raised as the runtime's own error 7, without a grid source.
 */
#include "platform/flexgrid/FlexGridError.h"

#include "platform/runtime/Error.h"

namespace orvex::flexgrid {

const char* FlexErrorText(int32_t number) {
    switch (number) {
        case flexerr::InvalidArgument: return "Invalid procedure call or argument";
        case flexerr::InvalidFileFormat: return "Invalid file format";
        case flexerr::InvalidValue: return "Invalid property value";
        case flexerr::InvalidIndex: return "Invalid property array index";
        case flexerr::NoEditor: return "No cell editor is open";
        case flexerr::NotANode: return "Row is not an outline node";
        // Any number without a case of its own gets the generic application-defined text.
        default: return "Application-defined or object-defined error";
    }
}

void RaiseFlexError(int32_t number) {
    runtime::Raise(number, FlexErrorText(number), "FlexGrid");
}

// Unlike RaiseFlexError, this passes no text or source, only the runtime's error number.
void RaiseOutOfMemory() { runtime::Raise(runtime::err::OutOfMemory); }

}  // namespace orvex::flexgrid
