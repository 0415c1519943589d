// The programs' heap policy: blocks of a few megabytes come from the heap and stay there for
// reuse once freed; larger blocks are mapped on their own.
#include "platform/core/HeapPolicy.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true; // the sanitizers bring their own allocator
#else
constexpr bool kOwnAllocator = false;
#endif

TEST(HeapPolicy, AFewMegabytesComeFromTheHeapAndStayForReuse)
{
    if (kOwnAllocator)
        GTEST_SKIP() << "the C library's allocator is not in use";
    platform::UseProgramHeapPolicy();

    const std::size_t mapped = mallinfo2().hblks;
    const std::size_t size = platform::kHeapBlockLimit / 2;
    void* volatile few = std::malloc(size);
    std::memset(few, 1, size);
    EXPECT_EQ(mallinfo2().hblks, mapped) << "a block of a few megabytes comes from the heap";
    void* volatile large = std::malloc(platform::kHeapBlockLimit * 2);
    EXPECT_EQ(mallinfo2().hblks, mapped + 1) << "a larger block is mapped on its own";
    std::free(large);
    EXPECT_EQ(mallinfo2().hblks, mapped);

    std::free(few);
    // By default the C library would hand all but 128 KB of it back at once.
    EXPECT_GE(mallinfo2().keepcost, size) << "the freed block stays for the next fill";
}

} // namespace
