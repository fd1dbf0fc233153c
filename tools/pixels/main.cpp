// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-pixels: writes a picture's pixels in the form the program
// compiles in (media-resources/stored_picture.h), for the build.
//
//   mimecraft-pixels PICTURE.png OUT.pixels
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <span>

#include "gesture/files.h"
#include "media-resources/stored_picture.h"

int main(int argc, char **argv)
{
    // Exactly two arguments are needed: the picture and the output path. A wrong count exits with
    // 2, kept apart from the 1 used for a picture that can't be stored or a failed write.
    if (argc != 3) {
        std::fprintf(stderr, "usage: mimecraft-pixels PICTURE.png OUT.pixels\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    const QByteArray bytes = mimecraft::storedPictureBytes(image);
    // Empty bytes mean the picture can't be stored, and nothing is written then.
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "mimecraft-pixels: %s: not a picture that can be stored\n", argv[1]);
        return 1;
    }
    try {
        const std::filesystem::path out(argv[2]);
        // A bare file name has no parent path, so folders are made only when the output names
        // some.
        if (out.has_parent_path())
            std::filesystem::create_directories(out.parent_path());
        // The output is replaced if it exists. Any exception from making the folders or from the
        // write ends the run with 1.
        mimecraft::writeFileAtomically(
            out.string(),
            std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                      std::size_t(bytes.size())),
            mimecraft::ExistingFile::Replace, mimecraft::Durability::Cache);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mimecraft-pixels: %s: %s\n", argv[2], e.what());
        return 1;
    }
    return 0;
}
