#include "platform/suite/Resizer.h"

namespace orvex::suite {

Resizer::Resizer(forms::ControlContainer& container, std::string name) : forms::Control(container, std::move(name)) {
    Visible(false);
}

}  // namespace orvex::suite
