// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: construction, load, the exit question and Make.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <variant>

#include "app/colour_contrast.h"
#include "app/frame_box.h"
#include "app/gesture_file_controller.h"
#include "app/media_controller.h"
#include "app/picture_button.h"
#include "app/picture_menu.h"
#include "app/screen_placement.h"
#include "app/shell_controller.h"
#include "app/tagline_validator.h"
#include "gesture/build.h"
#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture/gesture_limits.h"
#include "media-resources/resources.h"

namespace mimecraft {

namespace {

// Design size of the client_ area, in twips.
constexpr double ClientWidthTwips = 8412;
constexpr double ClientHeightTwips = 7896;
// The window's outer height after loading (frames, buttons and size labels
// show; the preview area below stays out of sight).
constexpr double LoadedHeightTwips = 5700;
// How long the notice of refused tag line characters stays after the last.
constexpr int TagLineNoticeMs = 4000;

} // namespace

MainWindow::MainWindow(const Platform &services, QWidget *parent)
    : QMainWindow(parent),
      platform_(services),
      fileDialog_(std::make_unique<CommonDialog>(services.fileDialogs))
{
    const int dpi = logicalDpiY();
    tpp_ = dpi > 0 ? 1440.0 / dpi : 15.0;

    setWindowTitle(QString::fromStdString(draft_.caption()));
    setWindowIcon(programIcon());
    screenWidthPixels = [this] {
        const QScreen *s = screen();
        return s ? s->geometry().width() : 0;
    };

    createControls();
    fitFont();
    createMenus();
    describeControls();
    connectHandlers();
    // Gesture files can be dropped anywhere on the form, its boxes included.
    setAcceptDrops(true);
    for (QLineEdit *box : client_->findChildren<QLineEdit *>())
        box->installEventFilter(this);
    setTabOrderTopToBottom();

    resize(toPixels(ClientWidthTwips),
           menuBar()->sizeHint().height() + toPixels(ClientHeightTwips));
}

MainWindow::~MainWindow() = default;

int MainWindow::toPixels(double twips) const
{
    return qRound(twips / tpp_);
}

void MainWindow::setGestureFile(std::optional<std::string> path)
{
    draft_.gestureFile = std::move(path);
    // Qt reads "[*]" in a title as the place of the modified mark and drops
    // it; doubled, it shows as written, so any path shows exactly.
    setWindowTitle(QString::fromStdString(draft_.caption())
                       .replace(QLatin1String("[*]"), QLatin1String("[*][*]")));
}

void MainWindow::setTwips(QWidget *control, double left, double top, double width,
                          double height) const
{
    control->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

void MainWindow::setWindowHeightTwips(double twips)
{
    // Qt sizes the window without the frame the window manager draws around
    // it; take that frame off (none before the window is first shown, and
    // none without a window manager). The menu bar belongs to the window.
    const int frame = frameGeometry().height() - geometry().height();
    resize(width(), qMax(1, toPixels(twips) - frame));
}

double MainWindow::windowHeightTwips() const
{
    return toTwips(frameGeometry().height());
}

QColor MainWindow::buttonFaceColor() const
{
    return palette().color(QPalette::Active, QPalette::Button);
}

void MainWindow::setBackColor(QWidget *box, const QColor &colour)
{
    // The boxes' colours are made for a light palette, where they are used as
    // they are. Under a dark one a white box takes the palette's own base
    // and a grey one its button face, and the text takes a colour that stays
    // readable on the background (a disabled box's text keeps the palette's
    // disabled colour).
    const QPalette theme = QApplication::palette(box);
    QColor back = colour;
    if (!isLightPalette(theme))
        back = theme.color(QPalette::Active, colour == White ? QPalette::Base : QPalette::Button);
    QPalette p = box->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, back);
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Text, readableTextOn(back, theme.color(group, QPalette::Text)));
    box->setPalette(p);
}

QColor MainWindow::backColor(const QWidget *box)
{
    return box->palette().color(QPalette::Active, QPalette::Base);
}

void MainWindow::createControls()
{
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);

    // The form, control by control in the order they are made: the member
    // that holds each (its role; none for a frame or a label that only
    // names another control), its historic id, its kind, the frame it sits
    // in (none: the client area), its place in twips and its caption.
    enum class Kind { Frame, Label, Edit, Button, Check, PictureButton, PictureBox, Slider };
    using Role =
        std::variant<std::monostate, QLineEdit * MainWindow::*, QPushButton * MainWindow::*,
                     QCheckBox * MainWindow::*, QLabel * MainWindow::*, QToolButton * MainWindow::*,
                     PictureBox * MainWindow::*, QScrollBar * MainWindow::*>;
    struct ControlPlace {
        Role role;
        const char *id;
        Kind kind;
        const char *frame;
        double left, top, width, height;
        const char *caption;
    };
    using K = Kind;
    const ControlPlace layout[] = {
        // Choose Files
        {{},
         "Frame1",
         K::Frame,
         nullptr,
         120,
         120,
         6600,
         1790,
         QT_TRANSLATE_NOOP("MainWindow", "Choose Files")},
        {&MainWindow::animationPathEdit_, "Text1", K::Edit, "Frame1", 240, 240, 4452, 300, nullptr},
        {&MainWindow::animationFileButton_, "Command1", K::Button, "Frame1", 4920, 240, 1452, 300,
         QT_TRANSLATE_NOOP("MainWindow", "Animation File")},
        {&MainWindow::soundPathEdit_, "Text2", K::Edit, "Frame1", 240, 600, 4452, 300, nullptr},
        {&MainWindow::soundFileButton_, "Command2", K::Button, "Frame1", 4920, 600, 1452, 300,
         QT_TRANSLATE_NOOP("MainWindow", "Wav File")},
        {&MainWindow::buttonPathEdit_, "Text3", K::Edit, "Frame1", 240, 960, 4452, 300, nullptr},
        {&MainWindow::buttonFileButton_, "Command4", K::Button, "Frame1", 4920, 960, 1452, 300,
         QT_TRANSLATE_NOOP("MainWindow", "Button File")},
        {&MainWindow::tagLineEdit_, "Text4", K::Edit, "Frame1", 240, 1320, 4452, 300, nullptr},
        {{},
         "Label6",
         K::Label,
         "Frame1",
         4920,
         1356,
         1332,
         300,
         QT_TRANSLATE_NOOP("MainWindow", "Tag Line")},

        // Size column
        {{},
         "Label1",
         K::Label,
         nullptr,
         6840,
         0,
         1332,
         252,
         QT_TRANSLATE_NOOP("MainWindow", "Size in Bytes:")},
        {&MainWindow::animationSizeLabel_, "Label2", K::Label, nullptr, 7200, 384, 972, 300,
         nullptr},
        {&MainWindow::soundSizeLabel_, "Label3", K::Label, nullptr, 7200, 744, 972, 300, nullptr},
        {&MainWindow::buttonSizeLabel_, "Label4", K::Label, nullptr, 7200, 1104, 972, 300, nullptr},
        {&MainWindow::sizeTotalLabel_, "Label5", K::Label, nullptr, 6840, 1464, 1332, 252, nullptr},

        // Pictures. Each colour label keeps the same gap (108 twips) from the
        // control before it and from its box; three digits fit the narrower
        // boxes.
        {{},
         "Frame2",
         K::Frame,
         nullptr,
         120,
         2040,
         6612,
         1500,
         QT_TRANSLATE_NOOP("MainWindow", "Pictures")},
        {&MainWindow::transparentCheck_, "chkTrans", K::Check, "Frame2", 240, 240, 1692, 300,
         QT_TRANSLATE_NOOP("MainWindow", "Transparent Color")},
        {{},
         "Label7",
         K::Label,
         "Frame2",
         2040,
         276,
         612,
         300,
         QT_TRANSLATE_NOOP("MainWindow", "Red:")},
        {&MainWindow::redEdit_, "txtRed", K::Edit, "Frame2", 2760, 240, 612, 300, nullptr},
        {{},
         "Label9",
         K::Label,
         "Frame2",
         3480,
         276,
         612,
         300,
         QT_TRANSLATE_NOOP("MainWindow", "Green:")},
        {&MainWindow::greenEdit_, "txtGreen", K::Edit, "Frame2", 4200, 240, 612, 300, nullptr},
        {{},
         "Label10",
         K::Label,
         "Frame2",
         4920,
         276,
         612,
         300,
         QT_TRANSLATE_NOOP("MainWindow", "Blue:")},
        {&MainWindow::blueEdit_, "txtBlue", K::Edit, "Frame2", 5640, 240, 612, 300, nullptr},
        {&MainWindow::loopCheck_, "chkLoop", K::Check, "Frame2", 240, 650, 1572, 300,
         QT_TRANSLATE_NOOP("MainWindow", "Animation Loop")},
        {{},
         "Label8",
         K::Label,
         "Frame2",
         2280,
         690,
         1812,
         300,
         QT_TRANSLATE_NOOP("MainWindow", "Loop back to Frame #")},
        {&MainWindow::loopToEdit_, "txtLoopTo", K::Edit, "Frame2", 4200, 650, 732, 288, nullptr},
        {{},
         "Label11",
         K::Label,
         "Frame2",
         5040,
         696,
         1332,
         300,
         QT_TRANSLATE_NOOP("MainWindow", "<--- First frame is 0")},
        {&MainWindow::reverseCheck_, "chkReverse", K::Check, "Frame2", 240, 1060, 2532, 300,
         QT_TRANSLATE_NOOP("MainWindow", "Animation reverse at end ")},
        {{},
         "Label12",
         K::Label,
         "Frame2",
         3360,
         1080,
         2172,
         300,
         QT_TRANSLATE_NOOP("MainWindow", "Animation Frame Width:")},
        {&MainWindow::frameWidthEdit_, "txtAnWidth", K::Edit, "Frame2", 5640, 1030, 732, 288,
         nullptr},

        // The button face and its label (shown by the preview)
        {&MainWindow::buttonFaceLabel_, "Label15", K::Label, nullptr, 6960, 2400, 612, 252,
         QT_TRANSLATE_NOOP("MainWindow", "Button")},
        {&MainWindow::buttonFace_, "Command6", K::PictureButton, nullptr, 7440, 2880, 300, 300,
         nullptr},

        // Sound
        {{},
         "Frame3",
         K::Frame,
         nullptr,
         120,
         3672,
         5292,
         1092,
         QT_TRANSLATE_NOOP("MainWindow", "Sound")},
        {{},
         "Label13",
         K::Label,
         "Frame3",
         220,
         276,
         1932,
         300,
         QT_TRANSLATE_NOOP("MainWindow", "Start Sound on Frame #")},
        {&MainWindow::soundFrameEdit_, "txtSoundFrame", K::Edit, "Frame3", 2280, 240, 732, 300,
         nullptr},
        {{},
         "Label14",
         K::Label,
         "Frame3",
         3120,
         288,
         1812,
         300,
         QT_TRANSLATE_NOOP("MainWindow", "<--- First frame is 0")},
        {&MainWindow::oneTimeOnlyCheck_, "chkOneTimeOnly", K::Check, "Frame3", 240, 600, 2772, 300,
         QT_TRANSLATE_NOOP("MainWindow", "Start Sound one time Only")},

        // Test and Make
        {&MainWindow::testButton_, "Command5", K::Button, nullptr, 5760, 3792, 972, 972,
         QT_TRANSLATE_NOOP("MainWindow", "Test !")},
        {&MainWindow::makeButton_, "Command3", K::PictureButton, nullptr, 7100, 3792, 972, 972,
         nullptr},

        // Preview views and slider (shown by the preview)
        {&MainWindow::frameView_, "Picture2", K::PictureBox, nullptr, 120, 4920, 2772, 1692,
         nullptr},
        {&MainWindow::stripView_, "Picture1", K::PictureBox, nullptr, 3480, 4920, 4812, 1692,
         nullptr},
        {&MainWindow::frameSlider_, "HScroll1", K::Slider, nullptr, 120, 7560, 8172, 132, nullptr},
    };

    QHash<QByteArray, QWidget *> frames;
    for (const ControlPlace &c : layout) {
        QWidget *parent = c.frame ? frames.value(c.frame) : client_;
        Q_ASSERT(parent);
        const QString caption =
            c.caption ? QCoreApplication::translate("MainWindow", c.caption) : QString();
        QWidget *control = nullptr;
        switch (c.kind) {
        case Kind::Frame: control = frames[c.id] = new FrameBox(caption, parent); break;
        case Kind::Label: {
            auto *label = new QLabel(caption, parent);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            control = label;
            break;
        }
        case Kind::Edit: control = new QLineEdit(parent); break;
        case Kind::Button: {
            auto *button = new QPushButton(caption, parent);
            button->setAutoDefault(false);
            control = button;
            break;
        }
        case Kind::Check: control = new QCheckBox(caption, parent); break;
        case Kind::PictureButton: control = new PictureButton(parent); break;
        case Kind::PictureBox: control = new PictureBox(parent); break;
        case Kind::Slider: control = new QScrollBar(Qt::Horizontal, parent); break;
        }
        control->setObjectName(QLatin1String(c.id));
        setTwips(control, c.left, c.top, c.width, c.height);
        std::visit(
            [this, control](auto role) {
                if constexpr (!std::is_same_v<decltype(role), std::monostate>) {
                    using Control =
                        std::remove_pointer_t<std::remove_reference_t<decltype(this->*role)>>;
                    this->*role = qobject_cast<Control *>(control);
                    Q_ASSERT(this->*role);
                }
            },
            c.role);
    }

    // The tag line takes what the gesture can hold; characters it can't
    // hold are left out, and the notice below the box names them.
    tagLineEdit_->setMaxLength(int(MaxTagLineCharacters));
    auto *tagLineRule = new TagLineValidator(tagLineEdit_);
    tagLineEdit_->setValidator(tagLineRule);
    connect(tagLineRule, &TagLineValidator::leftOut, this, &MainWindow::onTagLineLeftOut);
    tagLineNotice_ = new QLabel(this, Qt::ToolTip);
    tagLineNotice_->setObjectName(QStringLiteral("tagLineNotice"));
    tagLineNotice_->setAttribute(Qt::WA_ShowWithoutActivating);
    tagLineNotice_->setForegroundRole(QPalette::ToolTipText);
    tagLineNotice_->setBackgroundRole(QPalette::ToolTipBase);
    tagLineNotice_->setAutoFillBackground(true);
    tagLineNotice_->setFrameStyle(QFrame::Box | QFrame::Plain);
    tagLineNotice_->setMargin(4);
    tagLineNotice_->hide();
    tagLineNoticeTimer_ = new QTimer(this);
    tagLineNoticeTimer_->setSingleShot(true);
    tagLineNoticeTimer_->setInterval(TagLineNoticeMs);
    connect(tagLineNoticeTimer_, &QTimer::timeout, this, [this] {
        tagLineNotice_->hide();
        tagLineRefused_.clear();
    });

    for (QLineEdit *box : {loopToEdit_, redEdit_, greenEdit_, blueEdit_}) {
        setBackColor(box, LightGrey);
        box->setEnabled(false);
    }
    setBackColor(frameWidthEdit_, White);
    setBackColor(soundFrameEdit_, LightGrey);
    oneTimeOnlyCheck_->setEnabled(false);

    buttonFaceLabel_->hide();
    buttonFace_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    buttonFace_->setIconSize(QSize(ButtonSide, ButtonSide));
    buttonFace_->setToolTip(QCoreApplication::translate("MainWindow", "Press to Test !"));
    buttonFace_->hide();

    makeButton_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    makeButton_->setIcon(makeButtonIcon());
    makeButton_->setIconSize(QSize(32, 32));

    frameView_->hide();
    stripView_->hide();
    frameSlider_->hide();
    // Qt's horizontal scroll bar runs its arrow keys backwards (Left adds);
    // the filter below makes Left step back and Right step on, while PageUp
    // and PageDown keep stepping one frame back and on.
    frameSlider_->installEventFilter(this);

    preview_ = new PreviewController(*frameSlider_, *stripView_, *frameView_, platform_.sound,
                                     draft_, tpp_, this);
    media_ = new MediaController(platform_, *this, this);
    files_ = new GestureFileController(platform_, *this, this);
    shell_ =
        new ShellController(platform_, *this, [this](const QString &path) { openGesture(path); });
}

void MainWindow::createMenus()
{
    QMenuBar *bar = menuBar();
    // The pictures are drawn by our own menus, so keep the menu bar in the
    // window even where the desktop offers a global one.
    bar->setNativeMenuBar(false);

    menuStyle_ = new PictureMenuStyle();
    menuStyle_->setParent(this);

    auto menu = [&](const char *id, const char *title) {
        auto *m = new PictureMenu(QCoreApplication::translate("MainWindow", title), bar);
        m->setObjectName(QLatin1String(id));
        m->setStyle(menuStyle_);
        bar->addMenu(m);
        return m;
    };
    auto item = [](QMenu *m, const char *id, const char *caption) {
        QAction *a = caption ? m->addAction(QCoreApplication::translate("MainWindow", caption))
                             : m->addSeparator();
        a->setObjectName(QLatin1String(id));
        return a;
    };

    fileMenu_ = menu("mnuFile", QT_TRANSLATE_NOOP("MainWindow", "&File"));
    saveAsAction_ = item(fileMenu_, "mnuSaveAs", QT_TRANSLATE_NOOP("MainWindow", "&Save as"));
    saveAction_ = item(fileMenu_, "mnuSave", QT_TRANSLATE_NOOP("MainWindow", "&Save"));
    openAction_ = item(fileMenu_, "mnuOpen", QT_TRANSLATE_NOOP("MainWindow", "&Open"));
    item(fileMenu_, "mnuSep2", nullptr);
    saveAnimationAction_ =
        item(fileMenu_, "mnuSaveAnimation", QT_TRANSLATE_NOOP("MainWindow", "Save Animation as"));
    saveSoundAction_ =
        item(fileMenu_, "mnuSaveWAV", QT_TRANSLATE_NOOP("MainWindow", "Save WAV as"));
    saveButtonAction_ =
        item(fileMenu_, "mnuSaveButton", QT_TRANSLATE_NOOP("MainWindow", "Save Button as"));
    item(fileMenu_, "mnuSep1", nullptr);
    exitAction_ = item(fileMenu_, "mnuExit", QT_TRANSLATE_NOOP("MainWindow", "E&xit"));

    helpMenu_ = menu("mnuHelp", QT_TRANSLATE_NOOP("MainWindow", "&Help"));
    findAction_ = item(helpMenu_, "mnuFind", QT_TRANSLATE_NOOP("MainWindow", "&Find"));
    helpAction_ = item(helpMenu_, "mnutheHelp", QT_TRANSLATE_NOOP("MainWindow", "&Help"));
    item(helpMenu_, "mnusep3", nullptr);
    aboutAction_ = item(helpMenu_, "mnuAbout", QT_TRANSLATE_NOOP("MainWindow", "&About"));

    // The keys of the items people reach for most: F1 for Help, and the
    // desktop's usual keys for Open, Save, Save as and Exit (which asks its
    // question as the item does). They are held by the window rather than by
    // the items, so that the menus don't reserve room for a key text beside
    // the items' pictures; an item that is disabled ignores its key.
    const std::pair<const char *, std::pair<QKeySequence, QAction *>> keys[] = {
        {"mnutheHelpKey", {QKeySequence(Qt::Key_F1), helpAction_}},
        {"mnuOpenKey", {QKeySequence(Qt::CTRL | Qt::Key_O), openAction_}},
        {"mnuSaveKey", {QKeySequence(Qt::CTRL | Qt::Key_S), saveAction_}},
        {"mnuSaveAsKey", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), saveAsAction_}},
        {"mnuExitKey", {QKeySequence(Qt::CTRL | Qt::Key_Q), exitAction_}},
    };
    for (const auto &[id, key] : keys) {
        auto *shortcut = new QShortcut(key.first, this);
        shortcut->setObjectName(QLatin1String(id));
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, key.second, &QAction::trigger);
    }
}

void MainWindow::connectHandlers()
{
    connect(animationFileButton_, &QPushButton::clicked, media_, &MediaController::chooseAnimation);
    connect(soundFileButton_, &QPushButton::clicked, media_, &MediaController::chooseSound);
    connect(buttonFileButton_, &QPushButton::clicked, media_, &MediaController::chooseButton);
    connect(testButton_, &QPushButton::clicked, this, &MainWindow::onTestClicked);
    connect(makeButton_, &QToolButton::clicked, this, &MainWindow::onMakeClicked);
    connect(buttonFace_, &QToolButton::clicked, this, &MainWindow::onButtonFaceClicked);

    // The form's boxes write into the draft as they change.
    connect(animationPathEdit_, &QLineEdit::textChanged, this, &MainWindow::onAnimationPathChanged);
    connect(soundPathEdit_, &QLineEdit::textChanged, this, &MainWindow::onSoundPathChanged);
    connect(buttonPathEdit_, &QLineEdit::textChanged, this, &MainWindow::onButtonPathChanged);
    connect(tagLineEdit_, &QLineEdit::textChanged, this, &MainWindow::onTagLineChanged);

    connect(loopCheck_, &QCheckBox::toggled, this, &MainWindow::onLoopToggled);
    connect(transparentCheck_, &QCheckBox::toggled, this, &MainWindow::onTransparentToggled);
    connect(reverseCheck_, &QCheckBox::toggled, this, [this](bool on) { draft_.reverse = on; });
    connect(oneTimeOnlyCheck_, &QCheckBox::toggled, this,
            [this](bool on) { draft_.oneTimeOnly = on; });
    // The frame width is read once, here, as it is typed.
    connect(frameWidthEdit_, &QLineEdit::textChanged, this,
            [this](const QString &text) { draft_.frameWidth = text.toStdString(); });
    const std::pair<QLineEdit *, std::string GestureDraft::*> numberBoxes[] = {
        {redEdit_, &GestureDraft::red},
        {greenEdit_, &GestureDraft::green},
        {blueEdit_, &GestureDraft::blue},
        {loopToEdit_, &GestureDraft::loopTo},
        {soundFrameEdit_, &GestureDraft::soundFrame},
    };
    for (const auto &box : numberBoxes) {
        std::string GestureDraft::*value = box.second;
        connect(box.first, &QLineEdit::textChanged, this,
                [this, value](const QString &text) { draft_.*value = text.toStdString(); });
    }

    connect(saveAsAction_, &QAction::triggered, files_, &GestureFileController::saveAs);
    connect(saveAction_, &QAction::triggered, files_, &GestureFileController::save);
    connect(openAction_, &QAction::triggered, files_, [this] { files_->open(QString()); });
    const std::pair<QAction *, Piece> pieceExports[] = {
        {saveAnimationAction_, Piece::Animation},
        {saveSoundAction_, Piece::Sound},
        {saveButtonAction_, Piece::Button},
    };
    for (const auto &[action, piece] : pieceExports)
        connect(action, &QAction::triggered, files_,
                [this, piece = piece] { files_->savePieceAs(piece); });
    connect(exitAction_, &QAction::triggered, this, &MainWindow::onExitTriggered);
    const std::pair<QAction *, void (ShellController::*)()> shellHandlers[] = {
        {findAction_, &ShellController::find},
        {helpAction_, &ShellController::help},
        {aboutAction_, &ShellController::about},
    };
    for (const auto &[action, handler] : shellHandlers)
        connect(action, &QAction::triggered, shell_, handler);
}

void MainWindow::setTabOrderTopToBottom()
{
    const QList<QWidget *> order = {
        animationPathEdit_, animationFileButton_, soundPathEdit_,  soundFileButton_,
        buttonPathEdit_,    buttonFileButton_,    tagLineEdit_,    transparentCheck_,
        redEdit_,           greenEdit_,           blueEdit_,       loopCheck_,
        loopToEdit_,        reverseCheck_,        frameWidthEdit_, buttonFace_,
        soundFrameEdit_,    oneTimeOnlyCheck_,    testButton_,     makeButton_,
        frameSlider_,
    };
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The controls have fixed sizes; desktop fonts differ. Take the largest font
// (the desktop's, else smaller, else semi-condensed) in which every caption
// fits. A label or check box may run on into the free space to its right (up
// to the next control of its row or the edge of its frame), as its text
// would on the desktop the window was drawn for.
int MainWindow::roomRightOf(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    const QRect r = control->geometry();
    int right = parent->width() - (qobject_cast<const QGroupBox *>(parent) ? 4 : 2);
    for (const QObject *o : parent->children()) {
        const auto *w = qobject_cast<const QWidget *>(o);
        if (!w || w == control || w->isWindow())
            continue;
        const QRect g = w->geometry();
        if (g.left() > r.left() && g.top() < r.bottom() && g.bottom() > r.top())
            right = qMin(right, g.left() - 2);
    }
    return qMax(r.width(), right - r.left());
}

bool MainWindow::captionsFit(const QFont &font) const
{
    const QFontMetrics fm(font);
    const QStyle *s = style();
    for (const QLabel *l : client_->findChildren<QLabel *>()) {
        if (fm.horizontalAdvance(l->text()) > roomRightOf(l))
            return false;
    }
    const int indicator = s->pixelMetric(QStyle::PM_IndicatorWidth)
                          + s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 2;
    for (const QCheckBox *c : client_->findChildren<QCheckBox *>()) {
        if (indicator + fm.horizontalAdvance(c->text()) > roomRightOf(c))
            return false;
    }
    const int margins =
        2
        * (s->pixelMetric(QStyle::PM_ButtonMargin) + s->pixelMetric(QStyle::PM_DefaultFrameWidth));
    for (const QPushButton *b : client_->findChildren<QPushButton *>()) {
        if (margins + fm.horizontalAdvance(b->text()) > b->width())
            return false;
    }
    // A text box one line high: the text and its frame.
    return fm.height() + 4 <= animationPathEdit_->height();
}

void MainWindow::fitFont()
{
    const QFont base = font();
    const qreal size = base.pointSizeF() > 0 ? base.pointSizeF() : 9.0;
    auto variant = [&base](qreal pt, int stretch) {
        QFont f = base;
        f.setPointSizeF(pt);
        f.setStretch(stretch);
        return f;
    };
    QList<QFont> candidates;
    for (qreal pt = size; pt >= 8.0 - 1e-9; pt -= 0.5)
        candidates << variant(pt, QFont::Unstretched);
    for (qreal pt = size; pt >= 7.5 - 1e-9; pt -= 0.5)
        candidates << variant(pt, QFont::SemiCondensed);
    candidates << variant(7.5, QFont::Unstretched) << variant(7.0, QFont::Unstretched)
               << variant(7.0, QFont::SemiCondensed);

    QFont chosen = candidates.back();
    for (const QFont &f : std::as_const(candidates)) {
        if (captionsFit(f)) {
            chosen = f;
            break;
        }
    }
    if (chosen != base)
        setFont(chosen);

    // Let the captions that need it run on to the right.
    const QFontMetrics fm(chosen);
    const QStyle *s = style();
    const int indicator = s->pixelMetric(QStyle::PM_IndicatorWidth)
                          + s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 2;
    for (QLabel *l : client_->findChildren<QLabel *>()) {
        const int need = fm.horizontalAdvance(l->text());
        if (need > l->width())
            l->resize(qMin(need, roomRightOf(l)), l->height());
    }
    for (QCheckBox *c : client_->findChildren<QCheckBox *>()) {
        const int need = indicator + fm.horizontalAdvance(c->text());
        if (need > c->width())
            c->resize(qMin(need, roomRightOf(c)), c->height());
    }
}

// ---------------------------------------------------------------------------
// load

void MainWindow::load(QString commandLine)
{
    // The About-box music is written once, into the program folder.
    const QString folder = platform_.folder.path();
    const QString music = folder + QLatin1Char('/') + QLatin1String(MusicFileName);
    if (!fileExists(music.toStdString()))
        writeMidiResource(folder, SoundMusic, QStringLiteral("SOUND"));

    shell_->associationStep(commandLine);

    makeButton_->setText(QCoreApplication::translate("MainWindow", "Make\r\nGesture"));

    // Only the form shows; the preview area below stays out of sight.
    setWindowHeightTwips(LoadedHeightTwips);
    centerOnScreen(this);
    preview_->setLoopCount(0);
    applyMenuPictures();

    // The window manager's frame is known once the window is shown, or only
    // once it is on screen: fit the outer height at both points.
    winId();
    fitOnExpose_ = true;
    windowHandle()->installEventFilter(this);
    show();
    fitOuterHeight();

    // A gesture file named on the command line opens at once.
    if (!commandLine.isEmpty())
        openGesture(commandLine);

    // The frame width comes first: the animation is cut by it.
    frameWidthEdit_->setFocus();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (qobject_cast<QLineEdit *>(watched) && filterGestureDrop(event))
        return true;
    if (watched == tagLineEdit_ && event->type() == QEvent::KeyPress
        && refuseTypedCharacters(*static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == frameSlider_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier
            && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            frameSlider_->triggerAction(key->key() == Qt::Key_Left
                                            ? QAbstractSlider::SliderSingleStepSub
                                            : QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
    }
    // The frame may become known only after the window is first on the
    // screen (after the start-up question it comes later): the height is
    // fitted once the window manager has framed the window.
    if (fitOnExpose_ && watched == windowHandle()
        && (event->type() == QEvent::Expose || event->type() == QEvent::Move)
        && windowHandle()->isExposed() && frameGeometry().height() != geometry().height()) {
        fitOnExpose_ = false;
        windowHandle()->removeEventFilter(this);
        fitOuterHeight();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::fitOuterHeight()
{
    // Sized and centred before the window manager had framed the window:
    // with the frame known, give the window its outer height and centre it
    // again for that height.
    if (frameGeometry().height() != geometry().height()
        && qAbs(windowHeightTwips() - LoadedHeightTwips) >= tpp_) {
        setWindowHeightTwips(LoadedHeightTwips);
        centerOnScreen(this);
    }
}

QPixmap MainWindow::menuBitmapFromPicture(const QPixmap &picture)
{
    // A new picture of the same size and depth holding a plain copy of the
    // pixels, owned by the menu from now on.
    return picture.copy();
}

void MainWindow::applyMenuPictures()
{
    const int pixels = screenWidthPixels ? screenWidthPixels() : 0;
    // The width as a 16-bit number.
    const int width = std::clamp(pixels, int(std::numeric_limits<qint16>::min()),
                                 int(std::numeric_limits<qint16>::max()));
    largeMenuPictures_ = width >= 800;

    struct Item {
        QAction *action;
        const char *large;
        const char *small;
    };
    const Item items[] = {
        {saveAsAction_, "SaveAs", "saveasSM"},
        {saveAction_, "Save", "saveSM"},
        {openAction_, "Open", "openSM"},
        {saveAnimationAction_, "SaveAni", "saveaniSM"},
        {saveSoundAction_, "SaveWav", "savewavSM"},
        {saveButtonAction_, "SaveButton", "savebuttonSM"},
        {exitAction_, "Exit", "exitSM"},
        {findAction_, "find", "findSM"},
        {helpAction_, "help", "helpSM"},
        {aboutAction_, "about", "aboutSM"},
    };
    for (const Item &item : items) {
        // From the set for this screen's device pixels: the finer set on a
        // screen with more of them, in the same place.
        const QPixmap source = menuPicture(
            QString::fromLatin1(largeMenuPictures_ ? item.large : item.small), devicePixelRatio());
        QPixmap bitmap = menuBitmapFromPicture(source);
        lastMenuPicture_ = bitmap.cacheKey();
        menuBitmaps_.append(bitmap);
        setMenuPicture(item.action, bitmap);
    }
}

void MainWindow::releaseMenuPictures()
{
    if (lastMenuPicture_ == 0 && menuBitmaps_.isEmpty())
        return;
    for (QAction *action :
         {saveAsAction_, saveAction_, openAction_, saveAnimationAction_, saveSoundAction_,
          saveButtonAction_, exitAction_, findAction_, helpAction_, aboutAction_})
        setMenuPicture(action, QPixmap());
    menuBitmaps_.clear();
    lastMenuPicture_ = 0;
}

AboutBox *MainWindow::aboutBox() const
{
    return shell_->aboutBox();
}

// ---------------------------------------------------------------------------
// Exit

bool MainWindow::confirmExit()
{
    Message question;
    question.text = QT_TRANSLATE_NOOP("Messages", "Exiting, are you sure ?");
    question.title = QT_TRANSLATE_NOOP("Messages", "Bu-Bye");
    question.buttons = MsgButtons::YesNo;
    question.icon = MsgIcon::None;
    question.defaultButton = MsgResult::No;
    question.systemModal = true;
    if (showMessage(question) != MsgResult::Yes)
        return false;
    shell_->unloadAboutBox();
    shell_->closeDesktopWindows();
    releaseMenuPictures();
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (confirmExit())
        event->accept();
    else
        event->ignore();
}

void MainWindow::onExitTriggered()
{
    close();
}

// ---------------------------------------------------------------------------
// Messages

MsgResult MainWindow::showMessage(const Message &message)
{
    return platform_.messages.show(message, this);
}

// ---------------------------------------------------------------------------
// Make

void MainWindow::onMakeClicked()
{
    const BuildInputs in = draft_.buildInputs();

    const OverwriteQuestion askOverwrite = [this](const Message &question) {
        return showMessage(question) == MsgResult::Yes;
    };

    BuildOutcome outcome;
    if (const auto error = guardErrors([&] { outcome = runBuild(in, askOverwrite); })) {
        outcome.kind = BuildOutcome::Kind::Error;
        outcome.errorNumber = error->number();
        outcome.message = errorReportMessage(error->number(), error->description());
    }

    switch (outcome.kind) {
    case BuildOutcome::Kind::CheckFailed:
        showMessage(outcome.message);
        focusOn(outcome.focus);
        break;
    case BuildOutcome::Kind::Declined: break;
    case BuildOutcome::Kind::Built:
        showMessage(outcome.message);
        fileDialog_->FileName.clear();
        break;
    case BuildOutcome::Kind::Error:
        showMessage(outcome.message);
        playResourceSound(platform_.sound, SoundMakeError, QStringLiteral("SOUND"), true);
        fileDialog_->FileName.clear();
        break;
    }
}

} // namespace mimecraft
