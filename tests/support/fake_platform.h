// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted stand-ins for the platform services, for tests: message boxes and
// file dialogs answer from a script, sounds are only recorded, and one shared
// log keeps, in order, everything that was shown, asked and played.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include "platform/media_control.h"
#include "platform/pieces_folder.h"
#include "platform/platform.h"

namespace mimecraft {

// One sound handed to the sound service.
struct PlayedSound {
    QByteArray wav; // the WAV image played (for a file: its bytes when played)
    QString path;   // the file played, empty for an image in memory
    bool wait = false;

    bool operator==(const PlayedSound &) const = default;
};

// One thing the program showed, asked or played.
struct PlatformEvent {
    enum class Kind { Message, FileDialog, Sound, StopSound };
    Kind kind = Kind::Message;
    Message message;                  // Kind::Message: the box as shown
    MsgResult answer = MsgResult::Ok; // Kind::Message: the button pressed
    FileDialogRequest request;        // Kind::FileDialog: what was asked
    QString chosenPath;               // Kind::FileDialog: the answer ("" = cancelled)
    PlayedSound sound;                // Kind::Sound
};

// The shared, ordered record of the fakes.
class PlatformLog {
public:
    const std::vector<PlatformEvent> &events() const { return events_; }
    QList<PlatformEvent::Kind> kinds() const;

    // The events of one kind, in order.
    std::vector<Message> messages() const;
    std::vector<FileDialogRequest> fileDialogs() const;
    std::vector<PlayedSound> sounds() const;
    // The texts of the message boxes shown, in order (UTF-8).
    QStringList messageTexts() const;

    void clear() { events_.clear(); }
    void append(PlatformEvent event) { events_.push_back(std::move(event)); }

private:
    std::vector<PlatformEvent> events_;
};

// Answers message boxes from a script: the queued answers in order, then the
// box's default button once the queue is empty. An answer the box has no
// button for stops the test program: the script is wrong.
class FakeMessageBoxService final : public MessageBoxService {
public:
    explicit FakeMessageBoxService(PlatformLog &log)
        : log_(log)
    {}

    void answer(MsgResult result) { answers_.push_back(result); }
    void answer(std::initializer_list<MsgResult> results);
    qsizetype pendingAnswers() const { return qsizetype(answers_.size()); }
    // Called while the box is "open", before it answers (to look at the
    // window as the user would see it).
    std::function<void(const Message &)> onShow;

    MsgResult show(const Message &message, QWidget *parent) override;
    // Keeps the fields as they were shown, types the queued texts into
    // them, in order, then answers as show() does.
    MsgResult ask(const Message &message, std::vector<MessageField> &fields,
                  QWidget *parent) override;
    void type(const std::vector<std::string> &texts) { typed_.push_back(texts); }
    // The fields of each box asked, as they were shown.
    const std::vector<std::vector<MessageField>> &fieldsShown() const { return fieldsShown_; }

private:
    PlatformLog &log_;
    std::deque<MsgResult> answers_;
    std::deque<std::vector<std::string>> typed_;
    std::vector<std::vector<MessageField>> fieldsShown_;
};

// Answers file dialogs from a script of paths: "" is a cancel, and so is every
// dialog once the script is used up.
class FakeFileDialogBackend final : public FileDialogBackend {
public:
    explicit FakeFileDialogBackend(PlatformLog &log)
        : log_(log)
    {}

    void choose(const QString &path) { paths_.push_back(path); }
    void cancel() { paths_.push_back(QString()); }
    qsizetype pendingAnswers() const { return qsizetype(paths_.size()); }
    std::function<void(const FileDialogRequest &)> onAsk;

    QString ask(const FileDialogRequest &request, QWidget *parent) override;

private:
    PlatformLog &log_;
    std::deque<QString> paths_;
};

// Records every sound and every stop; plays nothing and never waits.
class FakeSoundService final : public SoundService {
public:
    explicit FakeSoundService(PlatformLog &log)
        : log_(log)
    {}

    void playWav(const QByteArray &wavImage, bool wait) override;
    void playWavFile(const QString &path, bool wait) override;
    void stop() override;

private:
    PlatformLog &log_;
};

// Media control that plays nothing: every command string is recorded with its
// result, and answered by the program's own interpreter over stand-in music
// that "plays" from "play" until "stop", or until the test ends it. So a
// command the interpreter refuses (an unknown alias, a file missing from the
// current folder) fails here as it would in the program.
class FakeMediaControl final : public MediaControl {
public:
    FakeMediaControl();
    ~FakeMediaControl() override;
    FakeMediaControl(const FakeMediaControl &) = delete;
    FakeMediaControl &operator=(const FakeMediaControl &) = delete;

    int send(const QString &command, QString *reply) override;

    QStringList commands; // every string sent, in order
    QList<int> results;   // what each of them returned
    QStringList opened;   // the full path of every file opened

    // The music ends by itself: whatever plays now reports "stopped".
    void endMusic();
    // The next "open" of an existing file fails with `error`.
    void failNextOpen(int error) { failNextOpen_ = error; }
    // Whether any music plays now, and how many aliases are open.
    bool playing() const;
    int openCount() const { return interpreter_.openCount(); }

private:
    class Music;
    friend class Music;
    QList<Music *> live_; // before the interpreter: its music leaves this list
    int failNextOpen_ = 0;
    CommandMediaControl interpreter_;
};

// A program folder at a given path, created on first use. The pieces of an
// opened gesture go where the real program would put them: into the program
// folder, or into a private folder when another copy holds its lock.
class FakeProgramFolder final : public ProgramFolder {
public:
    explicit FakeProgramFolder(QString folder);
    QString path() override;
    QString piecesPath() override { return pieces_.path(); }

private:
    QString folder_;
    PiecesFolder pieces_{folder_};
};

// Settings kept in memory; `values` is keyed "section/key".
class FakeSettingsStore final : public SettingsStore {
public:
    QString value(const QString &section, const QString &key, const QString &defaultValue) override;
    void setValue(const QString &section, const QString &key, const QString &value) override;

    // What the program stored, keyed "section/key".
    QMap<QString, QString> values;
    // What earlier runs left stored: read where `values` has no entry.
    QMap<QString, QString> earlierRuns;
};

// All the fakes over one log, and the bundle a window takes. Earlier runs of
// its settings answered the association question ("file"/"setting" is "1"),
// so a window loaded on the fakes doesn't ask it.
struct FakePlatform {
    explicit FakePlatform(const QString &programFolder);
    FakePlatform(const FakePlatform &) = delete;
    FakePlatform &operator=(const FakePlatform &) = delete;

    PlatformLog log;
    FakeMessageBoxService messages{log};
    FakeFileDialogBackend fileDialogs{log};
    FakeSoundService sound{log};
    FakeProgramFolder folder;
    FakeSettingsStore settings;
    FakeMediaControl media;

    Platform platform() { return Platform{messages, fileDialogs, sound, folder, settings, media}; }
};

} // namespace mimecraft
