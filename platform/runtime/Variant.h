#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/runtime/Currency.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/OleDate.h"

namespace orvex::runtime {

// The subtype numbers of a Variant, as VarType reports them.
enum VbVarType : int32_t {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,
    vbLong = 3,
    vbSingle = 4,
    vbDouble = 5,
    vbCurrency = 6,
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbError = 10,
    vbBoolean = 11,
    vbVariant = 12,
    vbDecimal = 14,
    vbByte = 17,
    vbArray = 8192,
};

// The error code an omitted optional argument carries.
inline constexpr int32_t DispParamNotFound = static_cast<int32_t>(0x80020004u);

class VariantArray;

struct NullValue {
    friend constexpr bool operator==(NullValue, NullValue) = default;
};
struct ErrorValue {
    int32_t Code = 0;
    friend constexpr bool operator==(ErrorValue, ErrorValue) = default;
};

// A value of any of the runtime's subtypes. Arrays have value semantics: copying a Variant that
// holds an array copies the array; objects are shared.
class Variant {
public:
    using ArrayPtr = std::unique_ptr<VariantArray>;
    using Storage = std::variant<std::monostate, NullValue, ErrorValue, int16_t, int32_t, float, double, Currency,
                                 Decimal, OleDate, std::string, bool, ObjectPtr, ArrayPtr, uint8_t>;

    Variant() = default;  // Empty
    Variant(NullValue) : value_(NullValue{}) {}
    Variant(ErrorValue e) : value_(e) {}
    Variant(int16_t v) : value_(v) {}
    Variant(int32_t v) : value_(v) {}
    Variant(uint8_t v) : value_(v) {}
    Variant(float v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(Currency v) : value_(v) {}
    Variant(Decimal v) : value_(v) {}
    Variant(OleDate v) : value_(v) {}
    Variant(bool v) : value_(v) {}
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(std::string_view v) : value_(std::string(v)) {}
    Variant(const char* v) : value_(std::string(v)) {}
    Variant(VariantArray array);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Variant(std::shared_ptr<T> object) : value_(ObjectPtr(std::move(object))) {}
    Variant(std::nullptr_t) : value_(ObjectPtr()) {}  // Nothing

    Variant(const Variant& other);
    Variant(Variant&& other) noexcept = default;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept = default;
    ~Variant();

    static Variant Null() { return Variant(NullValue{}); }
    static Variant Missing() { return Variant(ErrorValue{DispParamNotFound}); }

    // The subtype number; an array reports vbArray + vbVariant.
    VbVarType VarType() const;
    // The runtime's name of the subtype ("Empty", "Long", "String", "Variant()", "Nothing", ...).
    std::string TypeName() const;

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsNull() const { return std::holds_alternative<NullValue>(value_); }
    bool IsError() const { return std::holds_alternative<ErrorValue>(value_); }
    bool IsMissing() const { return IsError() && std::get<ErrorValue>(value_).Code == DispParamNotFound; }
    bool IsObject() const { return std::holds_alternative<ObjectPtr>(value_); }
    bool IsArray() const { return std::holds_alternative<ArrayPtr>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    bool IsBoolean() const { return std::holds_alternative<bool>(value_); }
    bool IsDate() const { return std::holds_alternative<OleDate>(value_); }
    // Integer, Long, Byte, Single, Double, Currency or Decimal (not Boolean, Date or text).
    bool IsNumber() const;

    // The held value of exactly that subtype, or nullptr.
    template <class T>
    const T* Get() const { return std::get_if<T>(&value_); }
    template <class T>
    T* Get() { return std::get_if<T>(&value_); }

    // The held object (empty for Nothing); error 424 when the Variant holds no object.
    ObjectPtr AsObject() const;
    // The held array; error 13 when the Variant holds no array.
    VariantArray& AsArray();
    const VariantArray& AsArray() const;

    const Storage& Raw() const { return value_; }

private:
    Storage value_;
};

// An array of Variants with one or two dimensions, each with its own lower bound.
class VariantArray {
public:
    VariantArray() = default;  // no dimensions yet (an array that was never dimensioned)
    VariantArray(int32_t lower, int32_t upper);
    VariantArray(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2);
    static VariantArray FromList(std::vector<Variant> items, int32_t lower = 0);

    int Dimensions() const { return static_cast<int>(lower_.size()); }
    // dimension counts from 1; error 9 outside the array's dimensions.
    int32_t LBound(int dimension = 1) const;
    int32_t UBound(int dimension = 1) const;
    size_t Size() const { return items_.size(); }

    // Error 9 when an index is outside its bounds.
    Variant& operator()(int32_t index);
    const Variant& operator()(int32_t index) const;
    Variant& operator()(int32_t index1, int32_t index2);
    const Variant& operator()(int32_t index1, int32_t index2) const;

    // ReDim: new bounds, contents lost. ReDim Preserve: only the last dimension's upper bound may change.
    void ReDim(int32_t lower, int32_t upper);
    void ReDim(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2);
    void ReDimPreserve(int32_t upper);

    // Elements in storage order (the first index varies fastest, as the runtime stores them).
    std::vector<Variant>& Items() { return items_; }
    const std::vector<Variant>& Items() const { return items_; }

private:
    size_t Offset(int32_t index1, int32_t index2, bool twoIndexes) const;

    std::vector<int32_t> lower_;
    std::vector<int32_t> count_;
    std::vector<Variant> items_;
};

}  // namespace orvex::runtime
