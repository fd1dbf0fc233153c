// Choosing the animation, sound and button files; the change rules of the
// name boxes and check boxes; the size total.
#include "app/form1.h"

#include <algorithm>
#include <new>

#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture/number.h"
#include "media-resources/resources.h"
#include "media/size_total.h"
#include "media/strip_geometry.h"
#include "platform/picture.h"

namespace mimecraft {

namespace {

// The frame view keeps the width in twips it was fitted to (FW, a
// single-precision value); the preview counts the strip's frames with it.
// Read by form1_preview.cpp under the same name.
const char *const FrameViewWidthProperty = "frameViewWidthTwips";

// Files above this size may be refused by the chat host.
constexpr double MediaWarningBytes = 63000;

const char *const FrameWidthRangeText = "Minimum value is 1, Maximum value is 255.";
const char *const FrameWidthRangeTitle = "Animation Frame Width";
const char *const SoundTooLongText = "Your WAV may not work if it is over 63000 bytes.";
const char *const AnimationTooLongText = "Your animation may not work if it is over 63000 bytes.";
const char *const TagLineFullText = "Maximum characters allowed is 140.";
constexpr int TagLineMaxCharacters = 140;

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// The file's length in bytes as the size labels show it.
QString sizeLabelText(const QString &path)
{
    return QString::number(fileLength(localPath(path)));
}

double labelValue(const QLabel *label)
{
    return lenientParse(label->text().toStdString());
}

bool isSet(const QCheckBox *box)
{
    return box->checkState() == Qt::Checked;
}

} // namespace

// ---------------------------------------------------------------------------
// The three media commands. Each ends in the same error handler: a cancelled
// dialog ends the command silently; any other error is reported, the file
// error sound plays to its end and the command's name box is emptied (its
// change rule then empties the size label and refreshes the total).

namespace {

template <typename Body>
void runMediaCommand(Form1 &f, QLineEdit *nameBox, Body body)
{
    int number = 0;
    std::string description;
    try {
        body();
        return;
    } catch (const MimeError &e) {
        number = e.number();
        description = e.description();
    } catch (const std::bad_alloc &) {
        number = ErrOutOfMemory;
        description = errorDescription(ErrOutOfMemory);
    }
    if (number == ErrDialogCancelled) {
        f.CommonDialog1->FileName.clear();
        return;
    }
    f.errorReport(number, QString::fromStdString(description));
    PlayResourceSound(f.platform.sound, SoundFileError, QStringLiteral("SOUND"), true);
    nameBox->setText(QString());
}

// Sets up the shared dialog for one command and shows it. Whether a cancel
// comes back as an empty name or as an error is left as the dialog holds it.
void askForFile(Form1 &f, const char *title, const char *filter)
{
    CommonDialog &d = *f.CommonDialog1;
    d.DialogTitle = QString::fromLatin1(title);
    d.Filter = QString::fromLatin1(filter);
    d.Flags = CommonDialog::FlagFileMustExist;
    d.ShowOpen(&f);
}

} // namespace

void Form1::Command1_Click()
{
    // The frame width must be filled in before the animation is chosen: the
    // strip is cut into frames of that width as soon as it is loaded.
    const double w = lenientParse(txtAnWidth->text().toStdString());
    if (w > 255 || w < 1) {
        txtAnWidth->setText(QString());
        showMessage(QString::fromLatin1(FrameWidthRangeText), MsgIcon::Information,
                    QString::fromLatin1(FrameWidthRangeTitle));
        txtAnWidth->setFocus();
        return;
    }

    runMediaCommand(*this, Text1, [&] {
        askForFile(*this, " Select Animation GIF file", "Gif Files (*.gif)|*.gif|");
        // From now on every dialog of the window reports a cancel as an
        // error. The sound and button commands leave this setting alone.
        CommonDialog1->CancelError = true;
        if (CommonDialog1->FileName.isEmpty())
            return;
        Text1->setText(CommonDialog1->FileName);
        Label2->setText(sizeLabelText(Text1->text()));
        UpdateSizeTotal();
        CommonDialog1->FileName.clear();
        LoadAnimationStrip(Text1->text(), w);
        // Only an animation that was taken gets the size notice; one that
        // can't be used has had its error report instead.
        if (labelValue(Label2) > MediaWarningBytes)
            showMessage(QString::fromLatin1(AnimationTooLongText), MsgIcon::Information);
    });
}

void Form1::Command2_Click()
{
    runMediaCommand(*this, Text2, [&] {
        askForFile(*this, " Select WAV file", "Sound Files (*.wav)|*.wav|");
        if (CommonDialog1->FileName.isEmpty())
            return;
        Text2->setText(CommonDialog1->FileName);
        // Choosing the same sound again also turns its settings back on.
        txtSoundFrame->setEnabled(true);
        setBackColor(txtSoundFrame, White);
        if (isSet(chkLoop))
            chkOneTimeOnly->setEnabled(true);
        Label3->setText(sizeLabelText(Text2->text()));
        if (labelValue(Label3) > MediaWarningBytes)
            showMessage(QString::fromLatin1(SoundTooLongText), MsgIcon::Information);
        UpdateSizeTotal();
        CommonDialog1->FileName.clear();
    });
}

void Form1::Command4_Click()
{
    runMediaCommand(*this, Text3, [&] {
        askForFile(*this, " Select Button GIF file", "Gif Files 20x20 (*.gif)|*.gif|");
        if (CommonDialog1->FileName.isEmpty())
            return;
        Text3->setText(CommonDialog1->FileName);
        Label4->setText(sizeLabelText(Text3->text()));
        UpdateSizeTotal();
        CommonDialog1->FileName.clear();
        // The size is the build's business; here the face just shows it.
        Command6->setIcon(QIcon(loadPicture(Text3->text())));
    });
}

// ---------------------------------------------------------------------------
// The animation strip

void Form1::LoadAnimationStrip(const QString &path, double w)
{
    // The strip view takes the picture at its natural size.
    const QPixmap strip = loadPicture(path);
    Picture1->setAutoSize(true);
    Picture1->setPicture(strip);

    // The frame view shows one whole frame inside its border and is as high
    // as the strip view; one large change of the slider moves it by one
    // frame. What was set before an overflow stays set.
    const StripGeometry fit = stripGeometry(strip.width(), twipsPerPixel(), w);
    Picture2->resize(toPixels(fit.frameWidth) + 2 * Picture2->frameWidth(), Picture1->height());
    Picture2->setProperty(FrameViewWidthProperty, double(fit.frameWidth));
    if (!fit.largeChange)
        throw MimeError(ErrOverflow);
    HScroll1->setMinimum(0);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(*fit.largeChange);
    if (!fit.maximum)
        throw MimeError(ErrOverflow);
    // A strip narrower than one frame has a negative maximum; a scroll bar
    // here can't run below its minimum of 0, so it then offers frame 0 only.
    HScroll1->setMaximum(std::max<int>(0, *fit.maximum));
}

// ---------------------------------------------------------------------------
// The size total and the change rules

void Form1::UpdateSizeTotal()
{
    const std::string animation = Label2->text().toStdString();
    const std::string sound = Label3->text().toStdString();
    const std::string button = Label4->text().toStdString();
    const SizeTotalInputs inputs{animation, sound, button, !Text2->text().isEmpty(),
                                 Text4->text().size()};
    Label5->setText(QString::fromStdString(sizeTotalText(inputs)));
}

void Form1::Text1_Change()
{
    if (Text1->text().isEmpty())
        Label2->setText(QString());
    UpdateSizeTotal();
}

void Form1::Text2_Change()
{
    if (Text2->text().isEmpty()) {
        txtSoundFrame->setEnabled(false);
        setBackColor(txtSoundFrame, buttonFaceColor());
        chkOneTimeOnly->setEnabled(false);
        Label3->setText(QString());
        UpdateSizeTotal();
    } else {
        // A named sound turns its settings on, whatever the loop says. Its
        // size is only known once the sound command has taken it.
        txtSoundFrame->setEnabled(true);
        setBackColor(txtSoundFrame, White);
        chkOneTimeOnly->setEnabled(true);
    }
}

void Form1::Text3_Change()
{
    if (Text3->text().isEmpty())
        Label4->setText(QString());
    UpdateSizeTotal();
}

void Form1::Text4_Change()
{
    UpdateSizeTotal();
    // The box refuses a 141st character; reaching the limit is only noted.
    if (Text4->text().size() == TagLineMaxCharacters)
        showMessage(QString::fromLatin1(TagLineFullText));
}

void Form1::chkLoop_Click()
{
    if (isSet(chkLoop)) {
        if (!Text2->text().isEmpty())
            chkOneTimeOnly->setEnabled(true);
        txtLoopTo->setEnabled(true);
        setBackColor(txtLoopTo, White);
    } else {
        // Without the loop the sound's start frame is off too, until a
        // sound is chosen again.
        chkOneTimeOnly->setEnabled(false);
        txtLoopTo->setEnabled(false);
        setBackColor(txtLoopTo, buttonFaceColor());
        txtSoundFrame->setEnabled(false);
        setBackColor(txtSoundFrame, buttonFaceColor());
    }
}

void Form1::chkTrans_Click()
{
    const bool on = isSet(chkTrans);
    const QColor colour = on ? White : buttonFaceColor();
    for (QLineEdit *box : {txtRed, txtGreen, txtBlue}) {
        box->setEnabled(on);
        setBackColor(box, colour);
    }
}

} // namespace mimecraft
