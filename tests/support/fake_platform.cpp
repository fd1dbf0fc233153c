// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted platform fakes used by the tests.
#include "tests/support/fake_platform.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <memory>
#include <utility>

namespace mimecraft {

namespace {

// Scripted fakes of the platform services share one PlatformLog: each message box, file dialog,
// sound and stop appends one PlatformEvent in call order, and the log's accessors filter that
// vector by kind. Message boxes take queued answers first and fall back to the box's default or
// first button, while file dialogs take queued paths and return an empty path once the queue runs
// out. FakeMediaControl hands every command to a real CommandMediaControl, whose opener builds
// Music objects that register themselves in live_, so endMusic and playing can reach all open
// music. Settings reads prefer this run's values, then earlier runs, then the caller's default.
bool boxHasButton(MsgButtons buttons, MsgResult result)
{
    switch (buttons) {
    case MsgButtons::Ok: return result == MsgResult::Ok;
    case MsgButtons::OkCancel: return result == MsgResult::Ok || result == MsgResult::Cancel;
    case MsgButtons::YesNo: return result == MsgResult::Yes || result == MsgResult::No;
    }
    // Reached only for a value outside the three enumerators, which no box then accepts.
    return false;
}

// Fallback when the default isn't on the box: Yes for a YesNo box, otherwise Ok, which both other
// kinds of box have.
MsgResult firstButton(MsgButtons buttons)
{
    return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
}

} // namespace

// One kind per event in log order, so a test can compare a whole sequence at once.
QList<PlatformEvent::Kind> PlatformLog::kinds() const
{
    QList<PlatformEvent::Kind> result;
    for (const PlatformEvent &e : events_)
        result.append(e.kind);
    return result;
}

std::vector<Message> PlatformLog::messages() const
{
    std::vector<Message> result;
    for (const PlatformEvent &e : events_) {
        if (e.kind == PlatformEvent::Kind::Message)
            result.push_back(e.message);
    }
    return result;
}

std::vector<FileDialogRequest> PlatformLog::fileDialogs() const
{
    std::vector<FileDialogRequest> result;
    for (const PlatformEvent &e : events_) {
        if (e.kind == PlatformEvent::Kind::FileDialog)
            result.push_back(e.request);
    }
    return result;
}

std::vector<PlayedSound> PlatformLog::sounds() const
{
    std::vector<PlayedSound> result;
    for (const PlatformEvent &e : events_) {
        if (e.kind == PlatformEvent::Kind::Sound)
            result.push_back(e.sound);
    }
    return result;
}

// Each text is a std::string read with fromStdString, that is as UTF-8.
QStringList PlatformLog::messageTexts() const
{
    QStringList result;
    for (const PlatformEvent &e : events_) {
        if (e.kind == PlatformEvent::Kind::Message)
            result.append(QString::fromStdString(e.message.text));
    }
    return result;
}

// Appends behind any answers already queued, in list order.
void FakeMessageBoxService::answer(std::initializer_list<MsgResult> results)
{
    for (MsgResult r : results)
        answers_.push_back(r);
}

MsgResult FakeMessageBoxService::show(const Message &message, QWidget *)
{
    // onShow runs before an answer is taken, so it sees the box as open and can still queue the
    // answer for this very box.
    if (onShow)
        onShow(message);
    MsgResult result;
    if (!answers_.empty()) {
        result = answers_.front();
        answers_.pop_front();
        // A scripted answer must be one of the box's buttons; Yes for an OkCancel box ends the
        // test program through qFatal.
        if (!boxHasButton(message.buttons, result))
            qFatal("FakeMessageBoxService: scripted answer %d for a box without that button: %s",
                   int(result), message.text.c_str());
    } else {
        // With no script, a default the box lacks is replaced: a YesNo box whose default is Ok
        // answers Yes.
        result = boxHasButton(message.buttons, message.defaultButton)
                     ? message.defaultButton
                     : firstButton(message.buttons);
    }
    // The event records the answer actually returned, whether scripted or defaulted.
    PlatformEvent event;
    event.kind = PlatformEvent::Kind::Message;
    event.message = message;
    event.answer = result;
    log_.append(std::move(event));
    return result;
}

MsgResult FakeMessageBoxService::ask(const Message &message, std::vector<MessageField> &fields,
                                     QWidget *parent)
{
    // Copied before any typing, so fieldsShown keeps what the box showed rather than what was
    // typed.
    fieldsShown_.push_back(fields);
    const MsgResult result = show(message, parent);
    // Each ask consumes one queued list: texts {"a"} for two fields change only the first, extra
    // texts are dropped, and with no list queued the fields keep their values.
    if (!typed_.empty()) {
        const std::vector<std::string> texts = typed_.front();
        typed_.pop_front();
        for (std::size_t i = 0; i < texts.size() && i < fields.size(); ++i)
            fields[i].value = texts[i];
    }
    return result;
}

QString FakeFileDialogBackend::ask(const FileDialogRequest &request, QWidget *)
{
    if (onAsk)
        onAsk(request);
    QString path;
    // An exhausted queue leaves the path empty, a cancel, and the dialog is still logged.
    if (!paths_.empty()) {
        path = paths_.front();
        paths_.pop_front();
    }
    PlatformEvent event;
    event.kind = PlatformEvent::Kind::FileDialog;
    event.request = request;
    event.chosenPath = path;
    log_.append(std::move(event));
    return path;
}

void FakeSoundService::playWav(const QByteArray &wavImage, bool wait)
{
    PlatformEvent event;
    event.kind = PlatformEvent::Kind::Sound;
    // An image in memory has no path; the empty path marks it.
    event.sound = PlayedSound{wavImage, QString(), wait};
    log_.append(std::move(event));
}

void FakeSoundService::playWavFile(const QString &path, bool wait)
{
    // The bytes are read at play time; a file that can't be opened is logged with empty bytes
    // rather than failing.
    QByteArray bytes;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    PlatformEvent event;
    event.kind = PlatformEvent::Kind::Sound;
    event.sound = PlayedSound{bytes, path, wait};
    log_.append(std::move(event));
}

void FakeSoundService::stop()
{
    PlatformEvent event;
    event.kind = PlatformEvent::Kind::StopSound;
    log_.append(std::move(event));
}

class FakeMediaControl::Music final : public MusicDevice {
public:
    explicit Music(FakeMediaControl &owner)
        : owner_(owner)
    {
        owner_.live_.append(this);
    }
    ~Music() override { owner_.live_.removeOne(this); }
    // Playing always succeeds with 0.
    int play() override
    {
        playing_ = true;
        return 0;
    }
    void stop() override { playing_ = false; }
    bool playing() override { return playing_; }

    bool playing_ = false;

private:
    FakeMediaControl &owner_;
};

// The interpreter calls this opener for each open: a pending failNextOpen_ error goes out once
// through *error and is reset to 0, so only the next open fails and its path stays out of opened.
FakeMediaControl::FakeMediaControl()
    : interpreter_([this](const QString &path, int *error) -> std::unique_ptr<MusicDevice> {
          if (failNextOpen_ != 0) {
              *error = std::exchange(failNextOpen_, 0);
              return nullptr;
          }
          opened.append(path);
          return std::make_unique<Music>(*this);
      })
{}

FakeMediaControl::~FakeMediaControl() = default;

// The command is recorded before sending and its result after, so commands and results stay
// index-aligned.
int FakeMediaControl::send(const QString &command, QString *reply)
{
    commands.append(command);
    const int result = interpreter_.send(command, reply);
    results.append(result);
    return result;
}

void FakeMediaControl::endMusic()
{
    // Only the flag is cleared; the Music objects stay alive in live_.
    for (Music *music : live_)
        music->playing_ = false;
}

bool FakeMediaControl::playing() const
{
    for (const Music *music : live_) {
        if (music->playing_)
            return true;
    }
    return false;
}

// cleanPath normalises the folder once, so "a//b/" is kept as "a/b".
FakeProgramFolder::FakeProgramFolder(QString folder)
    : folder_(QDir::cleanPath(folder))
{}

QString FakeProgramFolder::path()
{
    // mkpath creates the folder and any missing parents on each call and does nothing when it
    // exists; its result is not checked.
    QDir().mkpath(folder_);
    return folder_;
}

QString FakeSettingsStore::value(const QString &section, const QString &key,
                                 const QString &defaultValue)
{
    const QString name = section + QLatin1Char('/') + key;
    // Lookup order is this run's values, then earlierRuns, then the default, both maps keyed the
    // same way, "file/setting" for instance.
    return values.value(name, earlierRuns.value(name, defaultValue));
}

void FakeSettingsStore::setValue(const QString &section, const QString &key, const QString &value)
{
    values.insert(section + QLatin1Char('/') + key, value);
}

FakePlatform::FakePlatform(const QString &programFolder)
    : folder(programFolder)
{
    // Seeded as an earlier run rather than into values, so values still shows only what the
    // program itself stored.
    settings.earlierRuns.insert(QStringLiteral("file/setting"), QStringLiteral("1"));
}

} // namespace mimecraft
