// The printer settings kept per top-level window, shared by all windows of one frame.
#pragma once

class Zwnd;

namespace zapi {

// The block kept on the top-level ancestor of window and its size in bytes; null and 0
// when none is kept or there is no window.
const void* GetVntPrnSet(Zwnd* window, int* size);
// Replaces that block with a copy of size bytes (size 0 or null bytes: none kept).
void SetVntPrnSet(Zwnd* window, int size, const void* devmode);

}  // namespace zapi
