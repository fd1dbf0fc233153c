// The main window: every control of the gesture form, its menus with their
// pictures, and the event handlers. The handlers of one area each live in
// their own source file:
//   form1.cpp          construction, Form_Load, the exit question, Make
//   form1_media.cpp    choosing the media files, field edits, size total
//   form1_preview.cpp  the animation preview and test
//   form1_files.cpp    Open, Save, Save as and the piece exports
//   form1_shell.cpp    the association step, Find, Help and About
#pragma once

#include <functional>
#include <memory>

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QString>

#include "app/picturebox.h"
#include "gesture/message.h"
#include "platform/platform.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolButton;

namespace mimecraft {

class PictureMenuStyle;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(const Platform &platform, QWidget *parent = nullptr);
    ~Form1() override;

    // The services this window uses (messages, file dialogs, sound, folder).
    Platform platform;

    // ---- Controls, named as the program names them ----
    QWidget *client = nullptr; // the client area below the menu bar

    QGroupBox *Frame1 = nullptr; // "Choose Files"
    QLineEdit *Text1 = nullptr;  // animation GIF path
    QPushButton *Command1 = nullptr;
    QLineEdit *Text2 = nullptr; // WAV path
    QPushButton *Command2 = nullptr;
    QLineEdit *Text3 = nullptr; // button GIF path
    QPushButton *Command4 = nullptr;
    QLineEdit *Text4 = nullptr; // tag line, at most 140 Windows-1252 characters
    QLabel *Label6 = nullptr;

    QLabel *Label1 = nullptr; // "Size in Bytes:"
    QLabel *Label2 = nullptr; // animation size
    QLabel *Label3 = nullptr; // sound size
    QLabel *Label4 = nullptr; // button size
    QLabel *Label5 = nullptr; // size total

    QGroupBox *Frame2 = nullptr; // "Pictures"
    QCheckBox *chkTrans = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *txtRed = nullptr;
    QLabel *Label9 = nullptr;
    QLineEdit *txtGreen = nullptr;
    QLabel *Label10 = nullptr;
    QLineEdit *txtBlue = nullptr;
    QCheckBox *chkLoop = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *txtLoopTo = nullptr;
    QLabel *Label11 = nullptr;
    QCheckBox *chkReverse = nullptr;
    QLabel *Label12 = nullptr;
    QLineEdit *txtAnWidth = nullptr;

    QGroupBox *Frame3 = nullptr; // "Sound"
    QLabel *Label13 = nullptr;
    QLineEdit *txtSoundFrame = nullptr;
    QLabel *Label14 = nullptr;
    QCheckBox *chkOneTimeOnly = nullptr;

    QPushButton *Command5 = nullptr; // "Test !" / "Done"
    QToolButton *Command3 = nullptr; // "Make" / "Gesture" with its icon
    QLabel *Label15 = nullptr;       // "Button", hidden
    QToolButton *Command6 = nullptr; // the 20 x 20 button face, hidden

    PictureBox *Picture1 = nullptr; // strip view, hidden
    PictureBox *Picture2 = nullptr; // frame view, hidden
    QScrollBar *HScroll1 = nullptr; // frame slider, hidden
    QTimer *Timer1 = nullptr;       // forward, 200 ms, off
    QTimer *Timer2 = nullptr;       // reverse, 250 ms, off

    std::unique_ptr<CommonDialog> CommonDialog1;

    QMenu *mnuFile = nullptr;
    QAction *mnuSaveAs = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuOpen = nullptr;
    QAction *mnuSep2 = nullptr;
    QAction *mnuSaveAnimation = nullptr;
    QAction *mnuSaveWAV = nullptr;
    QAction *mnuSaveButton = nullptr;
    QAction *mnuSep1 = nullptr;
    QAction *mnuExit = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuFind = nullptr;
    QAction *mnutheHelp = nullptr;
    QAction *mnusep3 = nullptr;
    QAction *mnuAbout = nullptr;

    // The preview's count of loop replays (kept within 16-bit signed values);
    // zeroed by Form_Load.
    int LoopCount = 0;

    // Where the screen width in pixels comes from (the screen of the window
    // unless replaced, e.g. by a test).
    std::function<int()> screenWidthPixels;

    // ---- Start-up and exit (form1.cpp) ----
    void Form_Load();
    // The exit question; sets Cancel to 1 when the user answers No.
    void Form_Unload(qint16 &Cancel);
    void mnuExit_Click();

    // ---- Make (form1.cpp) ----
    void Command3_Click();

    // ---- Media choice and field edits (form1_media.cpp) ----
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void UpdateSizeTotal();
    void LoadAnimationStrip(const QString &path, double w);
    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void Text4_Change();
    void chkLoop_Click();
    void chkTrans_Click();

    // ---- Preview (form1_preview.cpp) ----
    void Command5_Click();
    void Command6_Click();
    void HScroll1_Change();
    void HScroll1_Scroll();
    void Timer1_Timer();
    void Timer2_Timer();

    // ---- Gesture files (form1_files.cpp) ----
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuSaveAnimation_Click();
    void mnuSaveWAV_Click();
    void mnuSaveButton_Click();

    // ---- Shell (form1_shell.cpp) ----
    void AssociationStep();
    void mnuFind_Click();
    void mnutheHelp_Click();
    void mnuAbout_Click();
    // Unloads the About box when it is open (called on exit).
    void UnloadAboutBox();

    // ---- Helpers for every handler ----
    // Shows a message box through the platform and returns the answer.
    MsgResult showMessage(const Message &message);
    MsgResult ask(const Message &message) { return showMessage(message); }
    // A box with the given text, icon and title, OK only.
    MsgResult showMessage(const QString &text, MsgIcon icon = MsgIcon::None,
                          const QString &title = QString::fromLatin1(AppTitle));
    // The command error report: "Error number: N" CR LF "Error description: ...".
    void errorReport(int number, const QString &description);

    // Twips per pixel (1440 / the screen's logical DPI; 15 at 96 dpi).
    double twipsPerPixel() const { return tpp_; }
    int toPixels(double twips) const;
    double toTwips(int pixels) const { return pixels * tpp_; }
    // Places a control; positions relative to its parent (the client area or
    // its frame), all in twips.
    void setTwips(QWidget *control, double left, double top, double width, double height) const;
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

    // The menu pictures made by Form_Load (released on exit).
    int menuPictureCount() const { return int(menuBitmaps_.size()); }
    // Whether Form_Load chose the large (128 x 32) pictures.
    bool largeMenuPictures() const { return largeMenuPictures_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createMenus();
    void connectHandlers();
    void setTabOrderTopToBottom();
    void fitFont();
    bool captionsFit(const QFont &font) const;
    static int roomRightOf(const QWidget *control);
    void applyMenuPictures();
    void releaseMenuPictures();
    static QPixmap MenuBitmapFromPicture(const QPixmap &picture);
    void fitOuterHeight();

    double tpp_ = 15.0;
    PictureMenuStyle *menuStyle_ = nullptr;
    QList<QPixmap> menuBitmaps_;
    bool largeMenuPictures_ = false;
    bool fitOnExpose_ = false;
};

} // namespace mimecraft
