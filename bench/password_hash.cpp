// The time of one password hash as the stations store it and check it (Argon2id at libsodium's
// interactive limits): made when a user's password is saved and when the empty database is
// generated, checked when a user's password is tested and when a program opens its database
// (once per process for the one database password). It is slow on purpose; the target is well
// under a second on a ward PC, so that saving a user or starting a program is not held up.
#include "ktutilex/ado/PasswordHash.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void HashAPassword(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string stored = ktado::HashPassword("Ward-3 nurse");
        if (stored.empty()) {
            state.SkipWithError("the hash could not be made");
            return;
        }
        benchmark::DoNotOptimize(stored);
    }
}
BENCHMARK(HashAPassword)->Unit(benchmark::kMillisecond);

void CheckAPassword(benchmark::State& state)
{
    const std::string stored = ktado::HashPassword("Ward-3 nurse");
    for (auto _ : state) {
        if (!ktado::PasswordMatchesHash(stored, "Ward-3 nurse")) {
            state.SkipWithError("the password did not match its hash");
            return;
        }
    }
}
BENCHMARK(CheckAPassword)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
