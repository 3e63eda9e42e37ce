/*
 * Answers the two native query routines from the process's handle table. Each looks the handle up
 * in Handles, then fills the caller's block with a record in the native layout; the size needed is
 * written before the block is checked, so a caller can ask with a small block and retry with one
 * of that size.
 */
#include "platform/win32/NtDll.h"

#include "platform/win32/Handles.h"
#include "platform/win32/NamedSemaphore.h"
#include "platform/win32/SemaphoreApi.h"

#include <cstring>
#include <string>

namespace orvex::win32 {
namespace {

// Decodes UTF-8 to UTF-16: the lead byte gives the number of continuation bytes, and code points
// from 0x10000 up become surrogate pairs, e.g. U+1F600 gives D83D DE00.
std::u16string Utf16(const std::string& text) {
    std::u16string result;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        // A sequence cut short at the end of the text is decoded from the bytes that are there,
        // and nothing past the end is read.
        for (int k = 1; k <= extra && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
        i += static_cast<size_t>(extra) + 1;
        if (code >= 0x10000) {
            code -= 0x10000;
            result += static_cast<char16_t>(0xD800 + (code >> 10));
            result += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            result += static_cast<char16_t>(code);
        }
    }
    return result;
}

}  // namespace

NTSTATUS NtQuerySemaphore(HANDLE handle, int32_t informationClass, void* information, uint32_t length,
                          uint32_t* returnLength) {
    auto object = Handles::Find(handle);
    if (!object) return STATUS_INVALID_HANDLE;
    auto semaphore = std::dynamic_pointer_cast<NamedSemaphore>(object);
    // The type is checked before the class and the rights, so a handle to a thread gives
    // STATUS_OBJECT_TYPE_MISMATCH whatever else is asked.
    if (!semaphore) return STATUS_OBJECT_TYPE_MISMATCH;
    if (informationClass != SemaphoreBasicInformation) return STATUS_INVALID_INFO_CLASS;
    if (!(Handles::GrantedAccess(handle) & SEMAPHORE_QUERY_STATE)) return STATUS_ACCESS_DENIED;
    // The size is reported even when the block below turns out too small.
    if (returnLength) *returnLength = sizeof(SEMAPHORE_BASIC_INFORMATION);
    if (!information || length < sizeof(SEMAPHORE_BASIC_INFORMATION)) return STATUS_INFO_LENGTH_MISMATCH;
    SEMAPHORE_BASIC_INFORMATION basic{semaphore->Count(), semaphore->Maximum()};
    std::memcpy(information, &basic, sizeof basic);
    return STATUS_SUCCESS;
}

NTSTATUS NtQueryObject(HANDLE handle, int32_t informationClass, void* information, uint32_t length,
                       uint32_t* returnLength) {
    auto object = Handles::Find(handle);
    if (!object) return STATUS_INVALID_HANDLE;
    // The name is converted for either class, since the basic record reports the size its name
    // would need.
    std::u16string name = Utf16(object->KernelName());
    // The record, the characters and a terminating NUL; with the 16-byte record of this 64-bit
    // layout a 10-character name needs 38 bytes.
    uint32_t nameSize = static_cast<uint32_t>(sizeof(OBJECT_NAME_INFORMATION) + (name.size() + 1) * sizeof(char16_t));
    if (informationClass == ObjectBasicInformation) {
        if (returnLength) *returnLength = sizeof(OBJECT_BASIC_INFORMATION);
        if (!information || length < sizeof(OBJECT_BASIC_INFORMATION)) return STATUS_INFO_LENGTH_MISMATCH;
        OBJECT_BASIC_INFORMATION basic{};
        basic.GrantedAccess = Handles::GrantedAccess(handle);
        int32_t handles = object->HandleCount();
        // A count of -1 is written as 0, and the record is still filled in even though
        // STATUS_INVALID_HANDLE is returned.
        basic.HandleCount = static_cast<uint32_t>(handles < 0 ? 0 : handles);
        basic.PointerCount = basic.HandleCount;
        // An object without a name reports 0 here.
        basic.NameInfoSize = name.empty() ? 0 : nameSize;
        std::memcpy(information, &basic, sizeof basic);
        return handles < 0 ? STATUS_INVALID_HANDLE : STATUS_SUCCESS;
    }
    if (informationClass != ObjectNameInformation) return STATUS_INVALID_INFO_CLASS;
    if (returnLength) *returnLength = nameSize;
    if (!information || length < nameSize) return STATUS_INFO_LENGTH_MISMATCH;
    auto* record = static_cast<OBJECT_NAME_INFORMATION*>(information);
    // The characters go right after the record in the caller's block; a 10-character name gives
    // Length 20 and MaximumLength 22.
    auto* characters = reinterpret_cast<char16_t*>(record + 1);
    std::memcpy(characters, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    record->Name.Length = static_cast<uint16_t>(name.size() * sizeof(char16_t));
    record->Name.MaximumLength = static_cast<uint16_t>((name.size() + 1) * sizeof(char16_t));
    // An empty name still has its NUL copied but gets a null Buffer.
    record->Name.Buffer = name.empty() ? nullptr : characters;
    return STATUS_SUCCESS;
}

}  // namespace orvex::win32
