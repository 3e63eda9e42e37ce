/*
 * Keeps drag-and-drop values by format; GetData returns a copy, or Empty when the format is
 * absent.
 */
#include "platform/flexgrid/FlexDataObject.h"

namespace orvex::flexgrid {

runtime::Variant FlexDataObject::GetData(int16_t format) const {
    auto found = data_.find(format);
    return found == data_.end() ? runtime::Variant() : found->second;
}

}  // namespace orvex::flexgrid
