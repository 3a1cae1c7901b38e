#pragma once
// Heap the process has freed but still holds. Freed small blocks stay with the allocator, so a
// screen that has just let go of a level's nodes still counts them until the allocator hands the
// pages back; pictures decoded then come on top of them.

// Hands the allocator's free pages back to the system where the C library can (glibc); does
// nothing elsewhere. It walks the heap once: call it when a lot was just freed or is about to
// be asked for, not every frame.
void returnFreeMemory();
