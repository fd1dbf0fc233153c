// SPDX-License-Identifier: GPL-3.0-or-later
// The media-control command strings: reading them and keeping the open
// aliases. The music is the devices' business (fluid_music.cpp).
#include "platform/media_control.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace mimecraft {

namespace {

// The words of a command: separated by blanks, a word in double quotes taken
// whole (without its quotes). False for a quote that is never closed.
bool splitWords(const QString &text, QStringList *words)
{
    // Scans left to right: blanks are skipped, then comes either a quoted word up to the next
    // quote or a run of non-blanks. So `open "My Song.mid" alias m` gives four words, the second
    // with its blank kept.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        if (text[i] == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                return false;
            // A closing quote ends the word even without a blank after it: "a"b gives the words a
            // and b, and "" gives an empty word.
            words->append(text.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        const qsizetype start = i;
        while (i < n && !text[i].isSpace())
            ++i;
        words->append(text.mid(start, i - start));
    }
    return true;
}

bool is(const QString &word, const char *keyword)
{
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

} // namespace

int parseMediaCommand(const QString &text, MediaCommand *command)
{
    QStringList words;
    // An unclosed quote counts as a command cut short.
    if (!splitWords(text, &words))
        return mediaerror::MissingParameter;
    if (words.isEmpty())
        return mediaerror::MissingCommandString;

    MediaCommand c;
    const QString &verb = words[0];
    if (is(verb, "open")) {
        // open FILE [type sequencer] alias A, the keywords in any order
        if (words.size() < 2)
            return mediaerror::MissingParameter;
        c.verb = MediaCommand::Verb::Open;
        c.file = words[1];
        // After the file, words are taken in keyword-value pairs, so an odd word left over is a
        // missing parameter. A repeated alias keeps the last value, and the file word itself is
        // never checked against the keywords.
        for (qsizetype i = 2; i < words.size(); i += 2) {
            if (i + 1 >= words.size())
                return mediaerror::MissingParameter;
            if (is(words[i], "type")) {
                // Only the sequencer type is accepted; any other type is answered as an invalid
                // file.
                if (!is(words[i + 1], "sequencer"))
                    return mediaerror::InvalidFile;
            } else if (is(words[i], "alias")) {
                c.alias = words[i + 1];
            } else {
                return mediaerror::UnrecognizedKeyword;
            }
        }
        // A command with no alias pair, or with an empty quoted alias, is treated as cut short.
        if (c.alias.isEmpty())
            return mediaerror::MissingParameter;
    } else if (is(verb, "play") || is(verb, "stop") || is(verb, "close")) {
        c.verb = is(verb, "play")   ? MediaCommand::Verb::Play
                 : is(verb, "stop") ? MediaCommand::Verb::Stop
                                    : MediaCommand::Verb::Close;
        if (words.size() < 2)
            return mediaerror::MissingParameter;
        if (words.size() > 2)
            return mediaerror::UnrecognizedKeyword;
        c.alias = words[1];
    } else if (is(verb, "status")) {
        c.verb = MediaCommand::Verb::Status;
        if (words.size() < 3)
            return mediaerror::MissingParameter;
        // Status takes exactly "status ALIAS mode"; a fourth word, or any query word other than
        // mode, is unrecognized.
        if (words.size() > 3 || !is(words[2], "mode"))
            return mediaerror::UnrecognizedKeyword;
        c.alias = words[1];
    } else {
        return mediaerror::UnrecognizedCommand;
    }
    *command = c;
    return 0;
}

QString findFileIgnoringCase(const QString &folder, const QString &name)
{
    // A name with a folder part is not looked up here; send() resolves such paths itself.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    const QDir dir(folder);
    const QFileInfo exact(dir.filePath(name));
    // The exact name is tried first, so it wins even where names differing only in case stand
    // beside it.
    if (exact.isFile() && !exact.isHidden())
        return exact.absoluteFilePath();
    // QDir lists ordinary files that aren't hidden only.
    const QStringList files = dir.entryList(QDir::Files);
    QString found;
    for (const QString &file : files) {
        if (file.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!found.isEmpty())
            return {}; // two names that differ only in case: neither is it
        found = file;
    }
    return found.isEmpty() ? QString() : dir.absoluteFilePath(found);
}

CommandMediaControl::CommandMediaControl(MusicOpener opener)
    : opener_(std::move(opener))
{}

CommandMediaControl::~CommandMediaControl() = default;

int CommandMediaControl::send(const QString &text, QString *reply)
{
    // Cleared first, so a failed command, or any command but status, leaves an empty reply.
    if (reply)
        reply->clear();
    MediaCommand command;
    if (const int error = parseMediaCommand(text, &command))
        return error;

    // Aliases are keyed in lower case, so "Music" and "MUSIC" name the same device, and a second
    // open under either is a duplicate.
    const QString key = command.alias.toLower();
    const auto found = devices_.find(key);

    if (command.verb == MediaCommand::Verb::Open) {
        if (found != devices_.end())
            return mediaerror::DuplicateAlias;
        // A name with a folder is taken as given; a bare name from the
        // current folder.
        QString path;
        if (command.file.contains(QLatin1Char('/'))) {
            const QFileInfo info(command.file);
            if (info.isFile())
                path = info.absoluteFilePath();
        } else {
            path = findFileIgnoringCase(QDir::currentPath(), command.file);
        }
        if (path.isEmpty())
            return mediaerror::FileNotFound;
        // Preset to NoPlayback, so an opener that returns null without setting an error, or sets
        // it to 0, still reports a failure.
        int error = mediaerror::NoPlayback;
        std::unique_ptr<MusicDevice> device = opener_ ? opener_(path, &error) : nullptr;
        if (!device)
            return error != 0 ? error : mediaerror::NoPlayback;
        // The map owns the device from here on; only a successful open adds an entry.
        devices_.emplace(key, std::move(device));
        return 0;
    }

    if (found == devices_.end())
        return mediaerror::UnknownAlias;
    MusicDevice &device = *found->second;
    switch (command.verb) {
    case MediaCommand::Verb::Play: return device.play();
    case MediaCommand::Verb::Stop: device.stop(); return 0;
    case MediaCommand::Verb::Status:
        if (reply)
            *reply = device.playing() ? QStringLiteral("playing") : QStringLiteral("stopped");
        return 0;
    // Erasing destroys the device, whose destructor stops its music and frees what it holds.
    case MediaCommand::Verb::Close: devices_.erase(found); return 0;
    case MediaCommand::Verb::Open: break;
    }
    return mediaerror::UnrecognizedCommand;
}

} // namespace mimecraft
