// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
// One instruction that ARMv6 brought, which an ARMv5 processor lacks, so
// that an emulator of such a processor stops the program with SIGILL.
int main()
{
    __asm__ __volatile__(".arch armv6\n\trev r0, r0" ::: "r0");
    return 0;
}
