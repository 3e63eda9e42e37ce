/*
 * Turns data-access error numbers into raised runtime errors. AdoErrorText maps each known adErr
 * number to its fixed message, and RaiseAdo throws that message with the number and the raising
 * object's name. RaiseProvider instead keeps the database's own message under
 * adErr::ProviderFailed.
 */
#include "platform/ado/AdoError.h"

#include "platform/runtime/Error.h"

namespace orvex::ado {

std::string AdoErrorText(int32_t number) {
    switch (number) {
        case adErr::InvalidArgument:
            return "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one "
                   "another.";
        case adErr::NoCurrentRecord:
            return "Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                   "requires a current record.";
        case adErr::IllegalOperation: return "Operation is not allowed in this context.";
        case adErr::ItemNotFound:
            return "Item cannot be found in the collection corresponding to the requested name or ordinal.";
        case adErr::ObjectClosed: return "Operation is not allowed when the object is closed.";
        case adErr::InvalidConnection:
            return "The connection cannot be used to perform this operation. It is either closed or invalid in "
                   "this context.";
        case adErr::ParameterCount: return "No value given for one or more required parameters.";
        case adErr::NoCommandText: return "Command text was not set for the command object.";
        // Any number without a case here, ProviderFailed included, gets this generic text, which
        // is why RaiseProvider passes its own message instead of calling this.
        default: return "Unspecified error";
    }
}

void RaiseAdo(int32_t number, const std::string& source) {
    throw runtime::Error(number, AdoErrorText(number), source);
}

void RaiseProvider(const std::string& message, const std::string& source) {
    throw runtime::Error(adErr::ProviderFailed, message, source);
}

}  // namespace orvex::ado
