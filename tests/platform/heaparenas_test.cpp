#include "platform/heaparenas.h"
#include "scopedenv.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <latch>
#include <malloc.h>
#include <string>
#include <thread>
#include <vector>

using namespace bw;

namespace {

// The heaps (arenas) glibc has made so far, from its own report.
int heapCount() {
    char* text = nullptr;
    size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    if (!report)
        return -1;
    malloc_info(0, report);
    std::fclose(report);
    int heaps = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")); ++at)
        ++heaps;
    std::free(text);
    return heaps;
}

// Four threads allocating at once, each holding its block until all have one, as a player's
// decoder threads do; exits with the number of heaps they left.
[[noreturn]] void allocateOnThreadsAndExit(bool oneHeap) {
    if (oneHeap)
        platform::useOneHeapArena();
    constexpr int kThreads = 4;
    std::latch allocated(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&allocated] {
            std::vector<char> block(64 * 1024, 'x');
            allocated.arrive_and_wait();
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::exit(heapCount());
}

class HeapArenas : public ::testing::Test {
protected:
    // A process of its own for each case: heaps, once made, outlive their threads.
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's heaps";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(HeapArenas, ThreadsShareTheMainHeap) {
    test::ScopedEnv noLimit("MALLOC_ARENA_MAX", nullptr);
    test::ScopedEnv noTunables("GLIBC_TUNABLES", nullptr);
    EXPECT_EXIT(allocateOnThreadsAndExit(true), ::testing::ExitedWithCode(1), "");
    // Without it every thread allocating at once gets a heap of its own.
    EXPECT_EXIT(allocateOnThreadsAndExit(false), ::testing::ExitedWithCode(5), "");
}

TEST_F(HeapArenas, TheUsersOwnLimitIsKept) {
    for (const auto& [name, value] :
         {std::pair{"MALLOC_ARENA_MAX", "3"}, {"GLIBC_TUNABLES", "glibc.malloc.arena_max=3"}}) {
        SCOPED_TRACE(name);
        test::ScopedEnv limit(name, value);
        EXPECT_EXIT(allocateOnThreadsAndExit(true), ::testing::ExitedWithCode(3), "");
    }
}

} // namespace
