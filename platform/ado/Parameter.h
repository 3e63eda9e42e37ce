#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ado/AdoConstants.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Variant.h"

namespace orvex::ado {

// One parameter of a command: its description and its value (an output parameter's value is set by
// the command's run).
class Parameter : public runtime::Object {
public:
    Parameter() = default;
    Parameter(std::string name, DataTypeEnum type, ParameterDirectionEnum direction = adParamInput,
              int32_t size = 0, runtime::Variant value = {});

    const std::string& Name() const { return name_; }
    void Name(std::string name) { name_ = std::move(name); }
    DataTypeEnum Type() const { return type_; }
    void Type(DataTypeEnum type) { type_ = type; }
    ParameterDirectionEnum Direction() const { return direction_; }
    void Direction(ParameterDirectionEnum direction) { direction_ = direction; }
    int32_t Size() const { return size_; }
    void Size(int32_t size) { size_ = size; }
    uint8_t Precision() const { return precision_; }
    void Precision(uint8_t precision) { precision_ = precision; }
    uint8_t NumericScale() const { return scale_; }
    void NumericScale(uint8_t scale) { scale_ = scale; }
    const runtime::Variant& Value() const { return value_; }
    void Value(runtime::Variant value) { value_ = std::move(value); }

    // True for a parameter whose value goes into the run (input and input-output).
    bool IsInput() const { return direction_ == adParamInput || direction_ == adParamInputOutput; }

private:
    std::string name_;
    DataTypeEnum type_ = adEmpty;
    ParameterDirectionEnum direction_ = adParamInput;
    int32_t size_ = 0;
    uint8_t precision_ = 0;
    uint8_t scale_ = 0;
    runtime::Variant value_;
};

using ParameterPtr = std::shared_ptr<Parameter>;

}  // namespace orvex::ado
