// SPDX-License-Identifier: GPL-3.0-or-later
// Where a running copy of the program keeps the three temporary files of an
// opened gesture. The first copy uses the program folder and holds a lock
// file there for as long as it runs; a copy that finds the lock held by
// another running copy keeps its pieces in a private folder of its own,
// removed when it ends, so that neither overwrites the files the other's
// name boxes point at.
#pragma once

#include <memory>
#include <optional>

#include <QString>

class QTemporaryDir;

namespace mimecraft {

class PiecesFolder {
public:
    explicit PiecesFolder(QString programFolder);
    ~PiecesFolder();
    PiecesFolder(const PiecesFolder &) = delete;
    PiecesFolder &operator=(const PiecesFolder &) = delete;

    // The folder, decided on first use: the program folder when this copy
    // holds the lock, otherwise a new private folder.
    QString path();
    // Whether the pieces live in a private folder (deciding it if need be).
    bool isPrivate()
    {
        path();
        return private_ != nullptr;
    }

    // The lock file's name in the program folder (hidden, so that the file
    // dialogs, which start in the program folder, don't list it).
    static constexpr const char *LockFileName = ".mimecraft-pieces.lock";

private:
    QString programFolder_;
    std::optional<QString> chosen_;
    int lockFd_ = -1;
    std::unique_ptr<QTemporaryDir> private_;
};

} // namespace mimecraft
