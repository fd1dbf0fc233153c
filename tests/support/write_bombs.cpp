// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the picture bombs of gif_bombs.h into a folder, for the peak memory
// benchmark (bench/peak_memory.sh).
//   mimecraft_write_bombs DIR
#include <cstdio>
#include <string>

#include "tests/support/gif_bombs.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mimecraft_write_bombs DIR\n");
        return 2;
    }
    for (const auto &[name, bytes] : mimecraft::testing::bombFiles()) {
        const std::string path = std::string(argv[1]) + "/" + name;
        std::FILE *file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()
            || std::fclose(file) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
