// SPDX-License-Identifier: GPL-3.0-or-later
// The lock that gives the program folder's temporary files to one running copy.
#include "platform/pieces_folder.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace mimecraft {

PiecesFolder::PiecesFolder(QString programFolder)
    : programFolder_(std::move(programFolder))
{}

PiecesFolder::~PiecesFolder()
{
    // The private folder goes with its pieces; the lock is released by
    // closing it (the lock file itself stays for the next copy).
    private_.reset();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

QString PiecesFolder::path()
{
    if (chosen_)
        return *chosen_;

    QDir().mkpath(programFolder_);
    const QByteArray lockPath =
        QFile::encodeName(programFolder_ + QLatin1Char('/') + QLatin1String(LockFileName));
    int fd;
    do {
        fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked == 0) {
            lockFd_ = fd;
            chosen_ = programFolder_;
            return *chosen_;
        }
        ::close(fd);
    }

    // Held by another running copy (or no lock can be had): a folder of our
    // own, readable by this user only, in the user's runtime folder where
    // there is one (it goes with the session), else in the temporary folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString parent =
        !runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()
            ? runtime
            : QDir::tempPath();
    private_ = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/mimecraft-pieces-XXXXXX"));
    if (!private_->isValid()) {
        // Nowhere private to go: share the program folder as the only copy would.
        private_.reset();
        chosen_ = programFolder_;
        return *chosen_;
    }
    chosen_ = private_->path();
    return *chosen_;
}

} // namespace mimecraft
