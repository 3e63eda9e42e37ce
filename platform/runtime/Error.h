#pragma once
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

namespace orvex::runtime {

// A runtime or automation error: the number and text that reach the caller, and the object that raised it.
class Error : public std::runtime_error {
public:
    Error(int32_t number, std::string description, std::string source = {});
    explicit Error(int32_t number);  // the runtime's own text for that number

    int32_t Number() const noexcept { return number_; }
    const std::string& Description() const noexcept { return description_; }
    const std::string& Source() const noexcept { return source_; }

private:
    int32_t number_;
    std::string description_;
    std::string source_;
};

// The runtime's text for an error number; "Application-defined or object-defined error" for numbers
// the runtime does not define.
std::string ErrorText(int32_t number);

[[noreturn]] void Raise(int32_t number);
[[noreturn]] void Raise(int32_t number, std::string description, std::string source = {});

// The runtime's error numbers that the system raises by name.
namespace err {
inline constexpr int32_t InvalidProcedureCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t BadFileNameOrNumber = 52;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t BadFileMode = 54;
inline constexpr int32_t FileAlreadyOpen = 55;
inline constexpr int32_t DeviceIOError = 57;
inline constexpr int32_t FileAlreadyExists = 58;
inline constexpr int32_t DiskFull = 61;
inline constexpr int32_t InputPastEndOfFile = 62;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t PathFileAccessError = 75;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t ObjectNotSet = 91;
inline constexpr int32_t InvalidUseOfNull = 94;
inline constexpr int32_t InvalidPropertyValue = 380;
inline constexpr int32_t InvalidPropertyArrayIndex = 381;
inline constexpr int32_t PropertyReadOnly = 383;
inline constexpr int32_t ClientSiteNotAvailable = 398;
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t CannotCreateObject = 429;
inline constexpr int32_t NotSupported = 438;
inline constexpr int32_t InvalidPicture = 481;
inline constexpr int32_t ArgumentNotOptional = 449;
inline constexpr int32_t KeyAlreadyAssociated = 457;
}  // namespace err

// Runs `allocate`; an allocation that fails in it, or a size no allocation could give, becomes the
// runtime's error 7 "Out of memory", never the end of the program.
template <class Allocate>
decltype(auto) OrOutOfMemory(Allocate&& allocate) {
    try {
        return allocate();
    } catch (const std::bad_alloc&) {
        Raise(err::OutOfMemory);
    } catch (const std::length_error&) {
        Raise(err::OutOfMemory);
    }
}

}  // namespace orvex::runtime
