#pragma once

#include <cstdint>

namespace weekwise::engine {

// The game's one source of chance, seedable so that a run (and a test) can be repeated
// exactly. The sequence is our own (xoshiro256**), the same on every platform and library.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed);

    void Seed(std::uint64_t seed);

    // A whole number in [lo, hi); lo when the range is empty.
    int Range(int lo, int hi);
    // A float in [0, 1], both ends included.
    float Value();
    std::uint64_t Next();

private:
    std::uint64_t s_[4];
};

} // namespace weekwise::engine
