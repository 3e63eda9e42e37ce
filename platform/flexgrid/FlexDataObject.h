#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "platform/runtime/Object.h"
#include "platform/runtime/Variant.h"

namespace orvex::flexgrid {

// The data object that the grid's drag-and-drop events carry: a set of values keyed by clipboard
// format number (1 is text). A drag started by the grid offers the selected cells as text.
class FlexDataObject : public runtime::Object {
public:
    static constexpr int16_t vbCFText = 1;

    void Clear() { data_.clear(); }
    // The value held for the format; Empty when the object holds none.
    runtime::Variant GetData(int16_t format = vbCFText) const;
    bool GetFormat(int16_t format) const { return data_.contains(format); }
    void SetData(runtime::Variant value, int16_t format = vbCFText) { data_[format] = std::move(value); }

private:
    std::map<int16_t, runtime::Variant> data_;
};

using FlexDataObjectPtr = std::shared_ptr<FlexDataObject>;

}  // namespace orvex::flexgrid
