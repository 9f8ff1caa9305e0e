// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
// A generator that the tests control. Linked into a test build of dice, it
// takes the place of the C library's srand and rand.
#pragma once

#include <functional>
#include <ostream>
#include <vector>

namespace fake_rand {

// The raw value that rand returns on its draw-th call (from 0) after srand(seed).
using Source = std::function<int(unsigned seed, int draw)>;

struct Seeding {
    unsigned seed;
    int draws;
};

inline bool operator==(const Seeding &a, const Seeding &b)
{
    return a.seed == b.seed && a.draws == b.draws;
}

// For GoogleTest, which would print the bytes.
inline void PrintTo(const Seeding &seeding, std::ostream *os)
{
    *os << "srand(" << seeding.seed << ") then " << seeding.draws << " rand()";
}

// Makes rand answer from source from now on, and forgets the seedings so far.
void install(Source source);

// Every srand call since install, with the rand calls that followed it.
const std::vector<Seeding> &seedings();

} // namespace fake_rand
