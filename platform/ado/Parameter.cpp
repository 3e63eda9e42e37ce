/*
 * Builds a parameter from its description and value; precision and scale keep their defaults of 0
 * until they are set.
 */
#include "platform/ado/Parameter.h"

namespace orvex::ado {

Parameter::Parameter(std::string name, DataTypeEnum type, ParameterDirectionEnum direction, int32_t size,
                     runtime::Variant value)
    : name_(std::move(name)), type_(type), direction_(direction), size_(size), value_(std::move(value)) {}

}  // namespace orvex::ado
