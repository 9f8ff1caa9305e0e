/* SPDX-FileCopyrightText: 2026 The dice developers
 * SPDX-License-Identifier: MIT */
/* The same steps as dice, written as plain C: the floor that dice's
 * instruction count is held to. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int compint(const void *left, const void *right)
{
    const int a = *(const int *)left;
    const int b = *(const int *)right;
    if (a < b)
        return -1;
    if (a == b)
        return 0;
    return 1;
}

int main(void)
{
    int rolls[20];
    for (int trial = 1; trial <= 5; ++trial) {
        srand((unsigned)trial);
        for (int i = 0; i < 20; ++i)
            rolls[i] = rand() % 6 + 1;
        for (int i = 0; i < 20; ++i)
            printf("%3d", rolls[i]);
        putchar('\n');
        qsort(rolls, 20, sizeof rolls[0], compint);
        for (int i = 0; i < 20; ++i)
            printf("%3d", rolls[i]);
        putchar('\n');
        const int key = 6;
        const int *six = bsearch(&key, rolls, 20, sizeof rolls[0], compint);
        printf("%d\n", six ? (int)(six - rolls) : -1);
    }
    if (fflush(stdout) != 0 || ferror(stdout) != 0) {
        fprintf(stderr, "dice: write error: %s\n", strerror(errno));
        return 1;
    }
    return 0;
}
