// The memory allocator of the programs that hold large grids and documents.
//
// A grid of a million rows, or the tree of a 50 MB document and the grid built from it, is tens of
// millions of small blocks made in one go and freed in one go. These programs link jemalloc, which keeps
// blocks of one size together and frees them without the C library's consolidation passes, and ask it to
// back its memory with transparent huge pages: the kernel then maps a large load's memory 2 MiB at a time
// instead of taking one page fault for every 4 KiB, which was most of the time of a large load.
#include <jemalloc/jemalloc.h>

// Blocks of 1 MiB and more (a grid's row list as it grows, its chunks of rows, a document's buffers) come
// from the allocator's arena for large blocks, which gives their pages back to the system as soon as they
// are freed: a growing list leaves no copies of itself resident behind it. Kept for reuse instead, as
// smaller blocks are, the copies a million-row load left added some 6 MiB to its peak; a document's
// millions of small blocks keep the usual reuse, so opening one costs no more system calls.
// Read by the allocator when it starts, before any constructor runs.
const char* malloc_conf = "thp:always,oversize_threshold:1048576";
