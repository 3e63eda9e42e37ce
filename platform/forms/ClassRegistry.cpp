/*
 * Creates objects and controls by class name from factories that the providing code registers. One
 * process-wide registry holds two maps keyed by the lower-cased name, plus a count of names whose
 * creation is made to fail, all under one mutex. Creation looks up the factory under the lock and
 * calls a copy of it after the lock is released, so a factory may itself create other classes. A
 * failing name, or a factory that returns null, raises the cannot-create error.
 */
#include "platform/forms/ClassRegistry.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>

#include "platform/forms/UserControl.h"
#include "platform/runtime/Error.h"

namespace orvex::forms {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, ObjectFactory> objects;
    std::map<std::string, ControlFactory> controls;
    // A multiset, so that nested scopes on the same name keep creation failing until the last of
    // them ends.
    std::multiset<std::string> failing;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::string Folded(std::string name) {
    // The cast to unsigned char keeps tolower defined for bytes above 127, and
    // "VSFlexGrid.VSFlexGridADO" and "vsflexgrid.vsflexgridado" fold to one key.
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

[[noreturn]] void CannotCreate() { runtime::Raise(runtime::err::CannotCreateObject); }

template <typename Factory>
Factory Find(const std::map<std::string, Factory>& factories, const std::string& className) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::string key = Folded(className);
    auto found = factories.find(key);
    // A registered name still fails while any ScopedCreationFailure for it is alive.
    if (found == factories.end() || registry.failing.contains(key)) CannotCreate();
    return found->second;
}

}  // namespace

void RegisterClass(const std::string& className, ObjectFactory factory) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Registering an already known name, in any letter case, replaces its factory.
    registry.objects[Folded(className)] = std::move(factory);
}

void RegisterControlClass(const std::string& className, ControlFactory factory) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.controls[Folded(className)] = std::move(factory);
}

runtime::ObjectPtr CreateObject(const std::string& className) {
    runtime::ObjectPtr object = Find(TheRegistry().objects, className)();
    if (!object) CannotCreate();
    return object;
}

std::shared_ptr<UserControl> CreateControl(const std::string& className, ControlContainer& container,
                                           const std::string& name) {
    std::shared_ptr<UserControl> control = Find(TheRegistry().controls, className)(container, name);
    if (!control) CannotCreate();
    return control;
}

ScopedCreationFailure::ScopedCreationFailure(std::string className) : className_(Folded(std::move(className))) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.failing.insert(className_);
}

ScopedCreationFailure::~ScopedCreationFailure() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Erases one occurrence only, so an outer scope for the same name still holds.
    registry.failing.erase(registry.failing.find(className_));
}

}  // namespace orvex::forms
