// The programs' heap policy. The stations fill and empty large working sets again and again: a
// list of ten thousand patients refilled at each search, the record set read whole beneath it, a
// day of trend drawn onto a page. By default the C library hands memory back to the system as
// soon as 128 KB lie free at the top of the heap and maps every block of 128 KB or more on its
// own, so the next fill pays a page fault for every page it touches again, a quarter to a half
// of a refill's time. Under the policy, blocks under kHeapBlockLimit come from the heap, and
// freed heap is kept for reuse until more than kKeptFreeHeap lies free at its top; larger blocks
// are mapped on their own and go back when freed.
#pragma once

#include <cstddef>

namespace platform {

constexpr std::size_t kHeapBlockLimit = std::size_t { 8 } << 20;
constexpr std::size_t kKeptFreeHeap = std::size_t { 32 } << 20;

// Applies the policy to the process; called once at a program's start, before its windows.
void UseProgramHeapPolicy();

} // namespace platform
