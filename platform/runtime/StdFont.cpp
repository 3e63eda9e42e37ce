/*
 * Builds the standard font object: the constructor routes size and boldness through the setters so
 * their checks apply, and SameAs compares every stored field.
 */
#include "platform/runtime/StdFont.h"

#include <cmath>

#include "platform/runtime/Error.h"

namespace orvex::runtime {

StdFont::StdFont(std::string name, double size, bool bold) : name_(std::move(name)) {
    Size(size);
    Bold(bold);
}

void StdFont::Size(double points) {
    // The negated test also rejects NaN; sizes above 2160 points raise too. The size is then
    // rounded to four decimals, 8.251234 becoming 8.2512.
    if (!(points > 0) || points > 2160) Raise(err::InvalidPropertyValue);
    size_ = std::nearbyint(points * 10000.0) / 10000.0;
}

bool StdFont::SameAs(const StdFont& other) const {
    return name_ == other.name_ && size_ == other.size_ && weight_ == other.weight_ && italic_ == other.italic_ &&
           underline_ == other.underline_ && strikethrough_ == other.strikethrough_ && charset_ == other.charset_;
}

}  // namespace orvex::runtime
