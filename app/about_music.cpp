// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_music.h"

#include "platform/platform.h"

namespace mimecraft::aboutmusic {

namespace {

// Builds "<verb> <Alias><rest>", with the space before the alias added here and any space before
// `rest` left to the caller: command("status", " mode") gives "status " + Alias + " mode".
QString command(const char *verb, const char *rest = "")
{
    return QLatin1String(verb) + QLatin1Char(' ') + QLatin1String(Alias) + QLatin1String(rest);
}

// The first seven characters of a status reply.
bool replyIs(const QString &reply, const char *mode)
{
    // "playing" and "stopped" are both seven characters, so this compares exactly that word and
    // ignores anything after it; an empty or shorter reply never matches.
    return reply.left(7) == QLatin1String(mode);
}

} // namespace

void start(MediaControl &media, bool musicFileExists)
{
    // Sent whether or not the file exists, and its result ignored, so the alias is free before the
    // open below.
    media.send(command("close"));
    if (!musicFileExists)
        return;
    const QString open = QStringLiteral("open %1 type sequencer alias %2")
                             .arg(QLatin1String(FileName), QLatin1String(Alias));
    // The play command follows only a zero reply code from the open.
    if (media.send(open) == 0)
        media.send(command("play"));
}

void finish(MediaControl &media)
{
    QString reply;
    // The first query decides whether to stop; the second, after the stop, decides whether to
    // close, so music that was just stopped and music that ended by itself are both closed.
    media.send(command("status", " mode"), &reply);
    if (replyIs(reply, "playing"))
        media.send(command("stop"));
    // Refilled before the second query so the first reply cannot be read as the second.
    reply = QString(255, QLatin1Char(' '));
    media.send(command("status", " mode"), &reply);
    if (replyIs(reply, "stopped"))
        media.send(command("close"));
}

} // namespace mimecraft::aboutmusic
