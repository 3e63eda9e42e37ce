#pragma once
#include <memory>

namespace orvex::runtime {

class Variant;

// Base of every automation object a Variant can hold. Objects are shared and released when the last
// reference goes; "Nothing" is an empty pointer.
class Object {
public:
    virtual ~Object() = default;
    // The object's default member, which conversions and comparisons read where the object stands for
    // a value (a recordset field gives its value). False for an object without one.
    virtual bool DefaultValue(Variant& value) const {
        (void)value;
        return false;
    }
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace orvex::runtime
