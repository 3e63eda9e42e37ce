/*
 * Implements copying, subtype reporting and checked access for Variant, and bounds, indexing and
 * resizing for VariantArray. A Variant owns its array through a unique_ptr, so the copy
 * constructor copies the array deeply while every other held value, objects included, is copied as
 * it is; copy assignment builds on that constructor. VariantArray keeps each dimension's lower
 * bound and count beside one flat element vector in which the first index varies fastest. Offset
 * maps indexes to a position in that vector and raises error 9 for any index out of bounds, and
 * ReDim and ReDimPreserve keep the counts and the storage size in step.
 */
#include "platform/runtime/Variant.h"

#include "platform/runtime/Error.h"

namespace orvex::runtime {

Variant::Variant(VariantArray array) : value_(std::make_unique<VariantArray>(std::move(array))) {}

Variant::Variant(const Variant& other) {
    // An array is copied element by element, so the two Variants never share one.
    if (auto* array = std::get_if<ArrayPtr>(&other.value_))
        value_ = std::make_unique<VariantArray>(**array);
    else
        std::visit(
            [this](const auto& held) {
                // The lambda must compile for every alternative, and a unique_ptr cannot be
                // copied, so the array case is left out here and handled above.
                if constexpr (!std::is_same_v<std::decay_t<decltype(held)>, ArrayPtr>) value_ = held;
            },
            other.value_);
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // The copy is built first, so if copying throws, this Variant keeps its old value.
        Variant copy(other);
        value_ = std::move(copy.value_);
    }
    return *this;
}

// Defined out of line, where VariantArray is a complete type, so the unique_ptr can delete it.
Variant::~Variant() = default;

VbVarType Variant::VarType() const {
    // Indexed by value_.index(), so the entries follow the order of the Storage alternatives one
    // for one; a new alternative needs its entry here at the same position.
    static constexpr VbVarType types[] = {vbEmpty,  vbNull,    vbError,  vbInteger, vbLong,   vbSingle,
                                          vbDouble, vbCurrency, vbDecimal, vbDate,   vbString, vbBoolean,
                                          vbObject, vbArray,   vbByte};
    VbVarType type = types[value_.index()];
    // An array reports 8192 + 12 = 8204.
    return type == vbArray ? static_cast<VbVarType>(vbArray + vbVariant) : type;
}

std::string Variant::TypeName() const {
    switch (VarType()) {
        case vbEmpty: return "Empty";
        case vbNull: return "Null";
        case vbError: return "Error";
        case vbInteger: return "Integer";
        case vbLong: return "Long";
        case vbSingle: return "Single";
        case vbDouble: return "Double";
        case vbCurrency: return "Currency";
        case vbDecimal: return "Decimal";
        case vbDate: return "Date";
        case vbString: return "String";
        case vbBoolean: return "Boolean";
        case vbByte: return "Byte";
        // An ObjectPtr that holds no object is the runtime's Nothing.
        case vbObject: return std::get<ObjectPtr>(value_) ? "Object" : "Nothing";
        // Only an array reaches here, since VarType reported vbArray + vbVariant for it.
        default: return "Variant()";
    }
}

bool Variant::IsNumber() const {
    switch (VarType()) {
        case vbInteger:
        case vbLong:
        case vbByte:
        case vbSingle:
        case vbDouble:
        case vbCurrency:
        case vbDecimal: return true;
        default: return false;
    }
}

ObjectPtr Variant::AsObject() const {
    // Nothing gives an empty pointer rather than error 424.
    if (auto* object = std::get_if<ObjectPtr>(&value_)) return *object;
    Raise(err::ObjectRequired);
}

VariantArray& Variant::AsArray() {
    if (auto* array = std::get_if<ArrayPtr>(&value_)) return **array;
    Raise(err::TypeMismatch);
}

const VariantArray& Variant::AsArray() const {
    if (auto* array = std::get_if<ArrayPtr>(&value_)) return **array;
    Raise(err::TypeMismatch);
}

VariantArray::VariantArray(int32_t lower, int32_t upper) { ReDim(lower, upper); }

VariantArray::VariantArray(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2) {
    ReDim(lower1, upper1, lower2, upper2);
}

// One dimension from lower to lower + size - 1, for example 3 items with lower 0 give bounds 0 to
// 2; no items give an upper bound one below the lower.
VariantArray VariantArray::FromList(std::vector<Variant> items, int32_t lower) {
    VariantArray array;
    array.lower_ = {lower};
    array.count_ = {static_cast<int32_t>(items.size())};
    array.items_ = std::move(items);
    return array;
}

int32_t VariantArray::LBound(int dimension) const {
    if (dimension < 1 || dimension > Dimensions()) Raise(err::SubscriptOutOfRange);
    return lower_[dimension - 1];
}

int32_t VariantArray::UBound(int dimension) const {
    if (dimension < 1 || dimension > Dimensions()) Raise(err::SubscriptOutOfRange);
    return lower_[dimension - 1] + count_[dimension - 1] - 1;
}

// The number of indexes must match the dimensions, so a never-dimensioned array raises error 9 for
// any index. The arithmetic is in 64 bits so that index minus bound cannot overflow. Example:
// bounds (1 To 3, 0 To 1) and indexes (2, 1) give first 1, second 1, offset 1 * 3 + 1 = 4.
size_t VariantArray::Offset(int32_t index1, int32_t index2, bool twoIndexes) const {
    if (Dimensions() != (twoIndexes ? 2 : 1)) Raise(err::SubscriptOutOfRange);
    int64_t first = static_cast<int64_t>(index1) - lower_[0];
    if (first < 0 || first >= count_[0]) Raise(err::SubscriptOutOfRange);
    if (!twoIndexes) return static_cast<size_t>(first);
    int64_t second = static_cast<int64_t>(index2) - lower_[1];
    if (second < 0 || second >= count_[1]) Raise(err::SubscriptOutOfRange);
    return static_cast<size_t>(second * count_[0] + first);
}

Variant& VariantArray::operator()(int32_t index) { return items_[Offset(index, 0, false)]; }
const Variant& VariantArray::operator()(int32_t index) const { return items_[Offset(index, 0, false)]; }
Variant& VariantArray::operator()(int32_t index1, int32_t index2) { return items_[Offset(index1, index2, true)]; }
const Variant& VariantArray::operator()(int32_t index1, int32_t index2) const {
    return items_[Offset(index1, index2, true)];
}

void VariantArray::ReDim(int32_t lower, int32_t upper) {
    // upper = lower - 1 is allowed and makes an empty dimension with count 0.
    if (upper < lower - 1) Raise(err::SubscriptOutOfRange);
    lower_ = {lower};
    count_ = {upper - lower + 1};
    // assign replaces every element with Empty, so nothing from before survives.
    items_.assign(static_cast<size_t>(count_[0]), Variant());
}

void VariantArray::ReDim(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2) {
    if (upper1 < lower1 - 1 || upper2 < lower2 - 1) Raise(err::SubscriptOutOfRange);
    lower_ = {lower1, lower2};
    count_ = {upper1 - lower1 + 1, upper2 - lower2 + 1};
    items_.assign(static_cast<size_t>(count_[0]) * static_cast<size_t>(count_[1]), Variant());
}

void VariantArray::ReDimPreserve(int32_t upper) {
    // A never-dimensioned array gets one dimension starting at 0.
    if (Dimensions() == 0) {
        ReDim(0, upper);
        return;
    }
    int last = Dimensions() - 1;
    if (upper < lower_[last] - 1) Raise(err::SubscriptOutOfRange);
    // Example: bounds (0 To 2, 0 To 1) with upper 3 go from 3 x 2 = 6 to 3 x 4 = 12 elements, and
    // element (i, j) stays at offset j * 3 + i.
    count_[last] = upper - lower_[last] + 1;
    size_t size = 1;
    for (int32_t count : count_) size *= static_cast<size_t>(count);
    items_.resize(size);  // the last dimension varies slowest, so its elements extend the storage
}

}  // namespace orvex::runtime
