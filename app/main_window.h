// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the gesture form with its menus and their pictures, and
// the handlers of its commands. Each control keeps its historic id as its
// objectName() ("Command3" is the Make button, "Text4" the tag line box), by
// which tests and the screenshot tools find it. The handlers of one area each
// live in their own source file:
//   main_window.cpp          construction (the control table), loading, the
//                            exit question, Make
//   main_window_media.cpp    choosing the media files, the draft drawn into
//                            the form, field edits, size total
//   main_window_preview.cpp  the animation preview ("Test !")
//   main_window_files.cpp    Open, Save, Save as and the piece exports
//   main_window_shell.cpp    file-type registration, Find, Help and About
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "app/picturebox.h"
#include "app/preview_controller.h"
#include "gesture/gesture_draft.h"
#include "gesture/message.h"
#include "gesture/open_gesture.h"
#include "gesture/save_commands.h"
#include "platform/platform.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolButton;

namespace mimecraft {

class AboutBox;
class PictureMenuStyle;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const Platform &platform, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The start of the window's life: writes the About-box music when it is
    // missing, runs the file-type registration step (which may take the
    // command line for itself), sizes, centres and shows the window with its
    // menu pictures, opens the gesture file the command line names and puts
    // the focus in the frame width box.
    void load(QString commandLine = QString());

    // Opens the gesture file `path` names without asking, or the one the
    // Open dialog returns when `path` is empty (File > Open).
    void openGesture(const QString &path);

    // The exit question; false when the user answers No.
    bool confirmExit();

    // The gesture as the form holds it.
    const GestureDraft &draft() const { return draft_; }

    // The gesture file being edited (none before one is opened or saved):
    // Make writes it, and the caption shows it.
    void setGestureFile(std::optional<std::string> path);

    // The window's one shared file dialog (its settings persist between the
    // commands that use it).
    CommonDialog &fileDialog() { return *fileDialog_; }

    // The animation preview (its loop count is zeroed by load()).
    PreviewController &preview() { return *preview_; }

    // Where the screen width in pixels comes from (the screen of the window
    // unless replaced, e.g. by a test).
    std::function<int()> screenWidthPixels;

    // Cuts the animation strip at `path` into frames `frameWidth` pixels wide:
    // the strip view shows it, the frame view is one frame wide and the frame
    // slider steps a frame at a time. Throws MimeError on an unreadable
    // picture or a strip too long for the slider.
    void loadAnimationStrip(const QString &path, double frameWidth);

    // The size total label, from the draft: the sizes of the files taken,
    // whether a sound is named, and the tag line.
    void updateSizeTotal();

    // Twips per pixel (1440 / the screen's logical DPI; 15 at 96 dpi).
    double twipsPerPixel() const { return tpp_; }
    int toPixels(double twips) const;
    double toTwips(int pixels) const { return pixels * tpp_; }
    // The window's outer height in twips (frame included where the window
    // manager draws one; the menu bar always counts).
    void setWindowHeightTwips(double twips);
    double windowHeightTwips() const;

    // Background colours of the settings boxes.
    static inline const QColor LightGrey{192, 192, 192};
    static inline const QColor White{255, 255, 255};
    // The system's button-face colour.
    QColor buttonFaceColor() const;
    // Sets the background of a box in every state (enabled or disabled).
    static void setBackColor(QWidget *box, const QColor &colour);
    static QColor backColor(const QWidget *box);

    // The About box while it is loaded, else null.
    AboutBox *aboutBox() const;

    // The menu pictures made by load() (released on exit).
    int menuPictureCount() const { return int(menuBitmaps_.size()); }
    // Whether load() chose the large (128 x 32) pictures.
    bool largeMenuPictures() const { return largeMenuPictures_; }
    // The handle (cache key) of the last menu picture made; 0 before the
    // first one and after the pictures were released on exit.
    qint64 lastMenuPicture() const { return lastMenuPicture_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    // A gesture file dropped on the window opens as one named on the
    // command line would.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ---- Make (main_window.cpp) ----
    void onMakeClicked();
    void onExitTriggered();

    // ---- Media choice and field edits (main_window_media.cpp) ----
    void onAnimationFileClicked();
    // When the animation just chosen is a GIF of several frames, offers to
    // make its film strip; on Yes the strip takes its place (name box, size
    // label, frame width), and frameWidth and bytes are the strip's. False
    // when nothing changed.
    bool takeOfferedStrip(double &frameWidth, std::uint64_t &bytes);
    // The same offer for a clip (a video file, an animated PNG or WebP): the
    // part taken is asked in the question, and the clip's sound is taken too
    // when no sound is chosen yet. False when `clip` is no clip or nothing
    // was taken.
    bool takeOfferedClip(const std::string &clip, double &frameWidth, std::uint64_t &bytes);
    // A strip made by an offer takes the animation's place, as if it had
    // been chosen, with its frame width.
    void takeMadeStrip(const std::string &path, int stripFrameWidth, double &frameWidth,
                       std::uint64_t &bytes);
    // A clip dropped on the window: its offer, and the strip taken on Yes.
    void takeDroppedClip(const QString &path);
    void onSoundFileClicked();
    void onButtonFileClicked();
    void onAnimationPathChanged(const QString &path);
    void onSoundPathChanged(const QString &path);
    void onButtonPathChanged(const QString &path);
    void onTagLineChanged(const QString &text);
    // Notes characters the tag line left out of an edit; the user is told
    // once the edit is over, in one box for the whole paste.
    void onTagLineLeftOut(const QString &characters);
    void tellTagLineLeftOut();
    // A key that types characters the tag line can't hold: they are refused
    // (the rest of the key's text is typed) and the notice beside the box
    // names them, without a box that would take the keys typed after it.
    // True when the key was taken here.
    bool refuseTypedCharacters(const QKeyEvent &key);
    void onLoopToggled(bool on);
    void onTransparentToggled(bool on);
    // Shows a file's size in its label (empty without one).
    static void showSize(QLabel *sizeLabel, const DraftFile &file);
    // Turns a settings box on (white) or off (button face).
    void setBoxOn(QLineEdit *box, bool on);
    // One media file to choose: the dialog's title and filter, the box that
    // names the file and the label that shows its size.
    struct MediaChoice {
        const char *title;
        const char *filter;
        DraftFile GestureDraft::*file;
        bool cancelErrorAfter; // turn on the dialog's cancel error once it closes
    };
    // Asks for the file; when one is chosen, the draft names it with its
    // size. Returns the size, or nothing when the dialog was cancelled.
    std::optional<std::uint64_t> takeMediaFile(const MediaChoice &choice);
    // Takes the file at `path` into the draft as its command does: named
    // first, then with its length. Returns the length.
    std::uint64_t takeFile(DraftFile GestureDraft::*file, const std::string &path);
    // Runs a media command inside the shared error handler; on an error the
    // draft forgets the command's file.
    void runMediaCommand(DraftFile GestureDraft::*file, const std::function<void()> &command);

    // ---- The draft and the form ----
    // Changes the draft, then draws it and applies the rules that turn the
    // settings boxes on and off and show the size total, as the user's own
    // edits of the changed values would.
    void changeDraft(const std::function<void(GestureDraft &)> &change);
    // Draws the form from the draft, its change rules quiet: each box and
    // check box whose value differs from `shown` (what the form showed) and
    // the size labels.
    void showDraft(const GestureDraft &shown);
    // The on/off rules of the settings boxes: the loop's (given whether a
    // sound was named when it changed), the transparent colour's and a
    // sound named or emptied.
    void applyLoopRule(bool on, bool soundNamed);
    void applyTransparentRule(bool on);
    void applySoundRule(bool named);
    // Reaching the tag line's limit is noted.
    void noteTagLineFull();

    // ---- Preview (main_window_preview.cpp) ----
    void onTestClicked();
    void onButtonFaceClicked();
    // Shows or hides the strip, the frame view and the slider.
    void showStrip(bool shown);

    // ---- Gesture files (main_window_files.cpp) ----
    void onOpenTriggered();
    void onSaveTriggered();
    void onSaveAsTriggered();
    void onSaveAnimationTriggered();
    void onSaveSoundTriggered();
    void onSaveButtonTriggered();
    // Shows what an open found and fills the form from an opened gesture.
    void showOpened(const OpenOutcome &outcome);
    // Exports one piece of the gesture to a file the user chooses.
    void savePieceAs(Piece piece);
    // Takes a gesture file dragged over or dropped on a box of the form
    // (which would otherwise take its name as text); true when it did.
    bool filterGestureDrop(QEvent *event);

    // ---- Shell (main_window_shell.cpp) ----
    void associationStep(QString &commandLine);
    void onFindTriggered();
    void onHelpTriggered();
    // Unloads the About box when it is loaded, then loads and shows it anew
    // (so a second "About" starts its music again).
    void onAboutTriggered();
    // Unloads the About box when it is loaded (also on exit).
    void unloadAboutBox();
    // Closes the Find and Help windows (called on exit).
    void closeDesktopWindows();

    // ---- Helpers for every handler ----
    // A path as the window takes it: absolute, from the current folder at
    // the moment it is taken (the About box changes that folder later).
    // Empty stays empty.
    static QString takenPath(const QString &path);
    // Shows the shared file dialog as the command set it up and returns the
    // chosen path, or nothing on a cancel. Once the window counts a cancel as
    // an error (the dialog's CancelError), a cancel throws
    // MimeError(ErrDialogCancelled) instead, which ends the command in its
    // error handler. `cancelErrorAfter`: from this dialog on, cancels count
    // as errors (Open, Save as, the piece exports and the animation's
    // choice turn this on).
    std::optional<QString> askForFile(FileDialogRequest::Kind kind, bool cancelErrorAfter);
    // Shows a message box through the platform and returns the answer.
    MsgResult showMessage(const Message &message);
    // A box with the given text, icon and title, OK only.
    MsgResult showMessage(const QString &text, MsgIcon icon = MsgIcon::None,
                          const QString &title = QString::fromLatin1(AppTitle));
    // The command error report: "Error number: N" CR LF "Error description: ...".
    void errorReport(int number, const QString &description);
    // Places a control; positions relative to its parent (the client area or
    // its frame), all in twips.
    void setTwips(QWidget *control, double left, double top, double width, double height) const;

    // Makes the form's controls from one table of their roles, ids, kinds,
    // places and captions.
    void createControls();
    // Accessible names and descriptions, and the labels' buddies
    // (main_window_accessible.cpp).
    void describeControls();
    void createMenus();
    void connectHandlers();
    void setTabOrderTopToBottom();
    void fitFont();
    bool captionsFit(const QFont &font) const;
    static int roomRightOf(const QWidget *control);
    void applyMenuPictures();
    void releaseMenuPictures();
    static QPixmap menuBitmapFromPicture(const QPixmap &picture);
    void fitOuterHeight();

    // The services this window uses (messages, file dialogs, sound, folder).
    Platform platform_;
    GestureDraft draft_;
    std::unique_ptr<CommonDialog> fileDialog_;

    // ---- Controls ----
    QWidget *client_ = nullptr; // the client area below the menu bar

    // "Choose Files"
    QLineEdit *animationPathEdit_ = nullptr;
    QPushButton *animationFileButton_ = nullptr;
    QLineEdit *soundPathEdit_ = nullptr;
    QPushButton *soundFileButton_ = nullptr;
    QLineEdit *buttonPathEdit_ = nullptr;
    QPushButton *buttonFileButton_ = nullptr;
    QLineEdit *tagLineEdit_ = nullptr; // at most MaxTagLineCharacters Windows-1252 characters

    // The size column: each file's length and the total.
    QLabel *animationSizeLabel_ = nullptr;
    QLabel *soundSizeLabel_ = nullptr;
    QLabel *buttonSizeLabel_ = nullptr;
    QLabel *sizeTotalLabel_ = nullptr;

    // "Pictures"
    QCheckBox *transparentCheck_ = nullptr;
    QLineEdit *redEdit_ = nullptr;
    QLineEdit *greenEdit_ = nullptr;
    QLineEdit *blueEdit_ = nullptr;
    QCheckBox *loopCheck_ = nullptr;
    QLineEdit *loopToEdit_ = nullptr;
    QCheckBox *reverseCheck_ = nullptr;
    QLineEdit *frameWidthEdit_ = nullptr;

    // "Sound"
    QLineEdit *soundFrameEdit_ = nullptr;
    QCheckBox *oneTimeOnlyCheck_ = nullptr;

    QPushButton *testButton_ = nullptr; // "Test !" / "Done"
    QToolButton *makeButton_ = nullptr; // "Make" / "Gesture" with its icon
    QLabel *buttonFaceLabel_ = nullptr; // "Button", shown by the preview
    QToolButton *buttonFace_ = nullptr; // the 20 x 20 button face, shown by the preview

    PictureBox *stripView_ = nullptr;   // the whole strip, shown by the preview
    PictureBox *frameView_ = nullptr;   // one frame, shown by the preview
    QScrollBar *frameSlider_ = nullptr; // the frame shown, in twips
    QString tagLineLeftOut_;            // characters left out, not told yet
    QLabel *tagLineNotice_ = nullptr;   // the notice beside the tag line box
    QTimer *tagLineNoticeTimer_ = nullptr;
    QString tagLineRefused_; // characters the notice names while it shows
    PreviewController *preview_ = nullptr;
    QPointer<AboutBox> aboutBox_;

    QMenu *fileMenu_ = nullptr;
    QAction *saveAsAction_ = nullptr;
    QAction *saveAction_ = nullptr;
    QAction *openAction_ = nullptr;
    QAction *saveAnimationAction_ = nullptr;
    QAction *saveSoundAction_ = nullptr;
    QAction *saveButtonAction_ = nullptr;
    QAction *exitAction_ = nullptr;
    QMenu *helpMenu_ = nullptr;
    QAction *findAction_ = nullptr;
    QAction *helpAction_ = nullptr;
    QAction *aboutAction_ = nullptr;

    double tpp_ = 15.0;
    PictureMenuStyle *menuStyle_ = nullptr;
    QList<QPixmap> menuBitmaps_;
    bool largeMenuPictures_ = false;
    qint64 lastMenuPicture_ = 0;
    bool fitOnExpose_ = false;
};

} // namespace mimecraft
