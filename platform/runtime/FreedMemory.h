#pragma once

namespace orvex::runtime {

// Hands the memory the process has freed back to the system now, rather than when the allocator would by
// its own policy. Called between freeing one large structure and building the next, it keeps the memory
// of the first from counting again beside the second. It serves the C library's allocator and the hosts'
// allocator (orvex::memory) alike; AddressSanitizer's allocator keeps freed memory on purpose, and
// there it changes nothing.
void ReturnFreedMemory();

}  // namespace orvex::runtime
