// SPDX-License-Identifier: GPL-3.0-or-later
// A C++ hello world, built as the program is: the smallest C++ process, which
// bench_commands sets --version beside.
#include <iostream>

int main()
{
    std::cout << "hello, world\n";
    return 0;
}
