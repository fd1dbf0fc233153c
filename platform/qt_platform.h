// SPDX-License-Identifier: GPL-3.0-or-later
// The services of platform.h as the program runs them: Qt's message box and
// file dialog, PulseAudio for sounds, and the program folder on disk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include <QPixmap>
#include <QString>

#include "platform/pieces_folder.h"
#include "platform/platform.h"

struct pa_simple;
#include "platform/wav_format.h"

namespace mimecraft {

// One QMessageBox per message: the exact text (CR LF shown as a line break),
// the title, the buttons, at most one icon and the default button. A
// system-modal box is application-modal and stays on top. Escape answers
// Cancel on an OK/Cancel box, No on a Yes/No box and OK on an OK box.
//
// The icon is the style's own, except on a screen with more device pixels per
// pixel than the style's icon has: there a finer picture given for it with
// setFinerIcon() takes its place (same size in pixels), so that it isn't
// blown up.
class QtMessageBoxService final : public MessageBoxService {
public:
    MsgResult show(const Message &message, QWidget *parent) override;
    MsgResult ask(const Message &message, std::vector<MessageField> &fields,
                  QWidget *parent) override;

    // A picture of `icon` with a device pixel ratio above 1 (a null pixmap
    // takes it back).
    void setFinerIcon(MsgIcon icon, const QPixmap &picture);

private:
    // Shows the box, with `fields` (when given) between its text and buttons.
    MsgResult present(const Message &message, QWidget *parent, QWidget *fields);

    QPixmap finerExclamation_;
    QPixmap finerInformation_;
};

// Qt's own file dialog (the same on every desktop), in its detail view, wide
// enough to show each file's size and type. An empty initial folder opens the
// folder of the last file chosen in this dialog, or at first the default
// folder given at construction, when there is one.
class QtFileDialogBackend final : public FileDialogBackend {
public:
    explicit QtFileDialogBackend(ProgramFolder *defaultFolder = nullptr)
        : defaultFolder_(defaultFolder)
    {}
    QString ask(const FileDialogRequest &request, QWidget *parent) override;

private:
    ProgramFolder *defaultFolder_;
    QString lastFolder_;
};

// Plays WAV images through PulseAudio's simple API on a worker thread (PCM as
// it is, every other encoding decoded first, see decodeWav()): every
// sample is written and the stream drained, so sounds are heard whole and a
// waiting play returns once the last sample has been played. A waiting play
// never blocks longer than the sound's length plus a margin, and returns at
// once when no sound server can be reached. A new play cuts the sound still
// playing.
class PulseSoundService final : public SoundService {
public:
    PulseSoundService();
    ~PulseSoundService() override;
    PulseSoundService(const PulseSoundService &) = delete;
    PulseSoundService &operator=(const PulseSoundService &) = delete;

    void playWav(const QByteArray &wavImage, bool wait) override;
    void playWavFile(const QString &path, bool wait) override;
    void stop() override;

    // How much longer than the sound a waiting play may block.
    static constexpr int WaitMarginMs = 1500;

private:
    struct Job {
        WavSound sound;
        std::uint64_t id = 0;
    };

    void run();
    bool playJob(const Job &job);
    bool cutRequested();
    // Ends the sound playing now; called with mutex_ held.
    void cutLocked();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> pending_;
    std::uint64_t lastId_ = 0;     // id of the last job handed in
    std::uint64_t finishedId_ = 0; // every job up to this one is over
    bool cut_ = false;             // the sound playing now must end
    bool quit_ = false;
    pa_simple *active_ = nullptr; // the stream playing now, if any
    std::thread worker_;          // started with the first sound
};

// The data folder of an installed program (share/mimecraft beside its bin
// folder) for a program in `programDir`; it need not exist.
QString installedDataFolder(const QString &programDir);

// The program folder: the executable's folder when the program runs where it
// was built and may write there; otherwise, for an installed program (its
// data folder exists) or a read-only folder, the per-user cache folder
// ($XDG_CACHE_HOME/mimecraft, by default ~/.cache/mimecraft). Created on
// first use.
class QtProgramFolder final : public ProgramFolder {
public:
    QtProgramFolder();                        // the folder of the running program
    explicit QtProgramFolder(QString folder); // a given folder (tests)
    QString path() override;
    QString piecesPath() override { return pieces_.path(); }

    // The folder a program in `programDir` would use, without creating it.
    static QString defaultFolder(const QString &programDir);
    // The same for the running program.
    static QString defaultFolder();

private:
    QString folder_;
    bool created_ = false;
    PiecesFolder pieces_{folder_};
};

// The settings in an INI file: by default mimecraft/mimecraft.conf in the
// user's configuration folder (~/.config unless XDG_CONFIG_HOME says
// otherwise), one INI group per section. Every write is put on disk at once.
class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore();                             // the user's file
    explicit QtSettingsStore(QString iniFilePath); // a given file (tests)
    QString value(const QString &section, const QString &key, const QString &defaultValue) override;
    void setValue(const QString &section, const QString &key, const QString &value) override;

    QString filePath() const { return filePath_; }
    // The user's settings file, ~/.config/mimecraft/mimecraft.conf.
    static QString defaultFilePath();

private:
    QString filePath_;
};

} // namespace mimecraft
