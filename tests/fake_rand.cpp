// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
#include "fake_rand.hpp"

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

fake_rand::Source current_source;
std::vector<fake_rand::Seeding> seeding_log;

} // namespace

void fake_rand::install(Source source)
{
    current_source = std::move(source);
    seeding_log.clear();
}

const std::vector<fake_rand::Seeding> &fake_rand::seedings()
{
    return seeding_log;
}

extern "C" void srand(unsigned seed) noexcept
{
    seeding_log.push_back({seed, 0});
}

extern "C" int rand() noexcept
{
    // A draw before any seeding is a fault of the program under test; count it under seed 1,
    // the C library's seed before any srand, so that the log shows it.
    if (seeding_log.empty())
        seeding_log.push_back({1, 0});
    fake_rand::Seeding &now = seeding_log.back();
    return current_source(now.seed, now.draws++);
}
