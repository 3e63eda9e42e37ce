// The memory allocator of the programs that hold large grids and documents.
//
// A grid of a million rows, or the tree of a 50 MB document and the grid built from it, is tens of
// millions of small blocks made in one go and freed in one go. These programs link jemalloc, which keeps
// blocks of one size together and frees them without the C library's consolidation passes, and ask it to
// back its memory with transparent huge pages: the kernel then maps a large load's memory 2 MiB at a time
// instead of taking one page fault for every 4 KiB, which was most of the time of a large load.
#include <jemalloc/jemalloc.h>

// Read by the allocator when it starts, before any constructor runs.
const char* malloc_conf = "thp:always";
