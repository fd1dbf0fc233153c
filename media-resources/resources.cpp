// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded media and the window helpers. The media are compiled into the
// program with the Qt resource system (see CMakeLists.txt): the SOUND
// resources under ":/sound", the pictures under ":/art".
#include "media-resources/resources.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPixmapCache>
#include <QResource>

#include "gesture/files.h"
#include "media-resources/stored_picture.h"
#include "platform/platform.h"
#include "platform/translation.h"

namespace mimecraft {

namespace {

// The resource file of one SOUND id; empty for an id that has none.
QString soundPath(int id)
{
    switch (id) {
    case SoundSplash: return QStringLiteral(":/sound/16.wav");
    case SoundMakeError: return QStringLiteral(":/sound/17.wav");
    case SoundMusic: return QStringLiteral(":/sound/18.mid");
    case SoundFileError: return QStringLiteral(":/sound/19.wav");
    default: return {};
    }
}

bool isSoundType(const QString &type)
{
    // Resource type names are compared without regard to letter case, as the
    // program file's own resource table does.
    return type.isEmpty() || type.compare(QLatin1String("SOUND"), Qt::CaseInsensitive) == 0;
}

QByteArray readResourceFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

const QStringList &menuPictureNames()
{
    static const QStringList names = {
        QStringLiteral("SaveAs"),       QStringLiteral("Save"),      QStringLiteral("Open"),
        QStringLiteral("SaveAni"),      QStringLiteral("SaveWav"),   QStringLiteral("SaveButton"),
        QStringLiteral("Exit"),         QStringLiteral("find"),      QStringLiteral("help"),
        QStringLiteral("about"),        QStringLiteral("saveasSM"),  QStringLiteral("saveSM"),
        QStringLiteral("openSM"),       QStringLiteral("saveaniSM"), QStringLiteral("savewavSM"),
        QStringLiteral("savebuttonSM"), QStringLiteral("exitSM"),    QStringLiteral("findSM"),
        QStringLiteral("helpSM"),       QStringLiteral("aboutSM"),
    };
    return names;
}

// A compiled-in picture by its resource name, marked as `devicePixelRatio`
// device pixels per pixel, through Qt's picture cache, so that each is made
// once however often it is asked for (the window icon by every window, for
// instance). A null pixmap when there is none.
QPixmap storedPicture(const QString &path, qreal devicePixelRatio)
{
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    QImage image = storedPictureImage(resource.uncompressedData());
    image.setDevicePixelRatio(devicePixelRatio);
    pixmap = QPixmap::fromImage(std::move(image));
    if (!pixmap.isNull())
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

// The picture "<base>", or for a screen with more than one device pixel per
// pixel "<base>@2x" marked as two device pixels per pixel.
QPixmap pictureFor(const QString &base, qreal devicePixelRatio)
{
    const QLatin1String suffix(StoredPictureSuffix);
    if (devicePixelRatio <= 1.0)
        return storedPicture(base + suffix, 1.0);
    return storedPicture(base + QStringLiteral("@2x") + suffix, 2.0);
}

} // namespace

QByteArray loadResource(int id, const QString &type)
{
    if (!isSoundType(type))
        return {};
    const QString path = soundPath(id);
    if (path.isEmpty())
        return {};
    // Each resource is read once and then shared: the bytes stay valid for as
    // long as the program runs, also while a sound started without waiting is
    // still playing from them.
    static QHash<int, QByteArray> cache;
    auto it = cache.constFind(id);
    if (it != cache.constEnd())
        return *it;
    const QByteArray bytes = readResourceFile(path);
    if (!bytes.isEmpty())
        cache.insert(id, bytes);
    return bytes;
}

void playResourceSound(SoundService &sound, int id, const QString &type, bool wait)
{
    try {
        const QByteArray bytes = loadResource(id, type.isEmpty() ? QStringLiteral("SOUND") : type);
        if (bytes.isEmpty())
            return; // no such resource: nothing plays
        sound.playWav(bytes, wait);
    } catch (...) {
        // the embedded sounds are decoration: a failure leaves no trace
    }
}

void writeMidiResource(const QString &programFolder, int id, const QString &type)
{
    try {
        const QByteArray bytes = loadResource(id, type);
        if (bytes.isEmpty())
            return;
        // Through the core's safe write, so that a failed or killed write
        // never leaves a short "Ruvazoz.mid" behind that the next start would
        // take for a good one. It is cache, written again whenever it is
        // missing: nothing waits for the disk.
        const QString path = QDir(programFolder).filePath(QLatin1String(MusicFileName));
        writeFileAtomically(QFile::encodeName(path).toStdString(),
                            std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())),
                            ExistingFile::Replace, Durability::Cache);
    } catch (...) {
        // errors are ignored
    }
}

QPixmap menuPicture(const QString &name, qreal devicePixelRatio)
{
    if (!menuPictureNames().contains(name))
        return {};
    // The pictures with the words of the user's language where they are drawn.
    const QString language = translationLanguage();
    if (!language.isEmpty()) {
        const QString translated = QStringLiteral(":/art/menu/%1/%2").arg(language, name);
        if (QFile::exists(translated + QLatin1String(StoredPictureSuffix)))
            return pictureFor(translated, devicePixelRatio);
    }
    return pictureFor(QStringLiteral(":/art/menu/") + name, devicePixelRatio);
}

QPixmap splashPortrait(qreal devicePixelRatio)
{
    return pictureFor(QStringLiteral(":/art/splash"), devicePixelRatio);
}

QPixmap aboutClosePicture(qreal devicePixelRatio)
{
    return pictureFor(QStringLiteral(":/art/cross"), devicePixelRatio);
}

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {48, 32, 16})
        icon.addPixmap(pictureFor(QStringLiteral(":/art/icon%1").arg(size), 1));
    return icon;
}

QPixmap finerMessageIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Exclamation: return pictureFor(QStringLiteral(":/art/message-exclamation"), 2);
    case MsgIcon::Information: return pictureFor(QStringLiteral(":/art/message-information"), 2);
    case MsgIcon::None: break;
    }
    return {};
}

QIcon makeButtonIcon()
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(pictureFor(QStringLiteral(":/art/make32"), ratio));
    return icon;
}

} // namespace mimecraft
