// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
// Prints five trials of 20 die rolls, three lines each: the rolls as drawn
// after seeding the C library's generator with the trial number, the same
// rolls sorted, and the index at which a binary search finds a six (-1 when
// the trial drew none). Exits 1 if standard output could not be written.
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

constexpr int trial_count = 5;
constexpr int roll_count = 20;
constexpr int die_faces = 6;
constexpr int no_six = -1;

// Compares rather than subtracts, so no pair of ints can overflow. Extern, as
// the unit tests call it.
extern int compint(const void *left, const void *right)
{
    const int a = *static_cast<const int *>(left);
    const int b = *static_cast<const int *>(right);
    if (a < b)
        return -1;
    if (a == b)
        return 0;
    return 1;
}

int main()
{
    std::array<int, roll_count> rolls{};
    const auto print_rolls = [&rolls] {
        for (const int roll : rolls)
            std::printf("%3d", roll);
        std::putchar('\n');
    };

    for (int trial = 1; trial <= trial_count; ++trial) {
        std::srand(static_cast<unsigned>(trial));
        for (int &roll : rolls)
            roll = std::rand() % die_faces + 1;
        print_rolls();

        std::qsort(rolls.data(), rolls.size(), sizeof rolls[0], compint);
        print_rolls();

        const int key = die_faces;
        const auto *six = static_cast<const int *>(
            std::bsearch(&key, rolls.data(), rolls.size(), sizeof rolls[0], compint));
        // A null result has no distance from the array, so it gets a number of its own.
        const int position = six != nullptr ? static_cast<int>(six - rolls.data()) : no_six;
        std::printf("%d\n", position);
    }

    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "dice: write error: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
