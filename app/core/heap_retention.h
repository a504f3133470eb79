#pragma once
// The process keeps the memory it frees for its next allocations: the kernel makes and drops many
// short-lived allocators per face and per operation, and handing that memory back to the system
// each time costs more than the work itself.

namespace corvalen {

// Blocks up to 32 MiB come from the heap, up to 128 MiB free at its top stays, and the heap grows
// 16 MiB at a time. Once per process; later calls do nothing.
void keep_freed_memory();

}  // namespace corvalen
