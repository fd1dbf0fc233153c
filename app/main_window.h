// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the gesture form with its menus and their pictures, the
// draft it shows, and the wiring of its commands. Each control keeps its
// historic id as its objectName() ("Command3" is the Make button, "Text4" the
// tag line box), by which tests and the screenshot tools find it. The window
// holds the draft and draws it; its commands are run by controllers it owns:
//   MediaController        (app/media_controller) the three media commands
//                          and the strip and clip offers
//   GestureFileController  (app/gesture_file_controller) Open, Save, Save as
//                          and the piece exports
//   ShellController        (app/shell_controller) file-type registration,
//                          Find, Help and About
//   PreviewController      (app/preview_controller) the preview's run
// They reach the window through FormWindow (app/form_window.h). The window's
// own code is split by area:
//   main_window.cpp          construction (the control table), loading, the
//                            exit question, Make
//   main_window_draft.cpp    the draft drawn into the form, field edits, the
//                            on/off rules, the size total
//   main_window_preview.cpp  the animation preview ("Test !")
//   main_window_drop.cpp     files dropped on the window; the file dialog
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QString>

#include "app/form_window.h"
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
class GestureFileController;
class MediaController;
class PictureMenuStyle;
class ShellController;

class MainWindow : public QMainWindow, private FormWindow {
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
    const GestureDraft &draft() const override { return draft_; }

    // The gesture file being edited (none before one is opened or saved):
    // Make writes it, and the caption shows it.
    void setGestureFile(std::optional<std::string> path) override;

    // The window's one shared file dialog (its settings persist between the
    // commands that use it).
    CommonDialog &fileDialog() override { return *fileDialog_; }

    // The animation preview (its loop count is zeroed by load()).
    PreviewController &preview() { return *preview_; }

    // Where the screen width in pixels comes from (the screen of the window
    // unless replaced, e.g. by a test).
    std::function<int()> screenWidthPixels;

    // Cuts the animation strip at `path` into frames `frameWidth` pixels wide:
    // the strip view shows it, the frame view is one frame wide and the frame
    // slider steps a frame at a time. Throws MimeError on an unreadable
    // picture or a strip too long for the slider.
    void loadAnimationStrip(const QString &path, double frameWidth) override;

    // The size total label, from the draft: the sizes of the files taken,
    // whether a sound is named, and the tag line.
    void updateSizeTotal() override;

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

    // ---- The draft and the form (main_window_draft.cpp) ----
    // Changes the draft, then draws it and applies the rules that turn the
    // settings boxes on and off and show the size total, as the user's own
    // edits of the changed values would.
    void changeDraft(const std::function<void(GestureDraft &)> &change) override;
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
    void turnSoundSettingsOn() override;
    void noteTagLineFull() override;
    void showButtonFace() override;
    // Shows a file's size in its label (empty without one).
    static void showSize(QLabel *sizeLabel, const DraftFile &file);
    // Turns a settings box on (white) or off (button face).
    void setBoxOn(QLineEdit *box, bool on);

    // ---- The user's edits, control to draft (main_window_draft.cpp) ----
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

    // ---- Preview (main_window_preview.cpp) ----
    void onTestClicked();
    void onButtonFaceClicked();
    // Shows or hides the strip, the frame view and the slider.
    void showStrip(bool shown);

    // ---- The commands' window (main_window_drop.cpp) ----
    // What the controllers call; each is described in app/form_window.h.
    QWidget &widget() override { return *this; }
    std::optional<QString> askForFile(FileDialogRequest::Kind kind, bool cancelErrorAfter) override;
    void endTest() override;
    void make() override { onMakeClicked(); }
    void focusOn(BuildFocus focus) override;

    // ---- Drops (main_window_drop.cpp) ----
    // Takes a gesture file dragged over or dropped on a box of the form
    // (which would otherwise take its name as text); true when it did.
    bool filterGestureDrop(QEvent *event);

    // ---- Helpers for every handler ----
    // Shows a message box through the platform and returns the answer.
    MsgResult showMessage(const Message &message) override;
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
    ShellController *shell_ = nullptr;
    GestureFileController *files_ = nullptr;
    MediaController *media_ = nullptr;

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
