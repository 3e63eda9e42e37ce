#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Object.h"

// Creation of objects by class name ("VSFlexGrid.VSFlexGridADO"): a process-wide registry of factories,
// filled by the libraries that provide the classes. Class names compare without letter case.
namespace orvex::forms {

class ControlContainer;
class UserControl;

using ObjectFactory = std::function<runtime::ObjectPtr()>;
// Places a new control of the class on a container under a name.
using ControlFactory = std::function<std::shared_ptr<UserControl>(ControlContainer&, const std::string&)>;

void RegisterClass(const std::string& className, ObjectFactory factory);
void RegisterControlClass(const std::string& className, ControlFactory factory);

// A new object of the class. Fails with 429 when no factory is registered for the name or creation of
// the class is made to fail; an error the factory itself raises reaches the caller unchanged.
runtime::ObjectPtr CreateObject(const std::string& className);
// A new control of the class on the container; failures as for CreateObject.
std::shared_ptr<UserControl> CreateControl(const std::string& className, ControlContainer& container,
                                           const std::string& name);

// Makes every creation of the class fail with 429 for the life of the scope (for tests of a failing
// creation).
class ScopedCreationFailure {
public:
    explicit ScopedCreationFailure(std::string className);
    ~ScopedCreationFailure();
    ScopedCreationFailure(const ScopedCreationFailure&) = delete;
    ScopedCreationFailure& operator=(const ScopedCreationFailure&) = delete;

private:
    std::string className_;
};

}  // namespace orvex::forms
