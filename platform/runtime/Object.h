#pragma once
#include <memory>

namespace orvex::runtime {

// Base of every automation object a Variant can hold. Objects are shared and released when the last
// reference goes; "Nothing" is an empty pointer.
class Object {
public:
    virtual ~Object() = default;
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace orvex::runtime
