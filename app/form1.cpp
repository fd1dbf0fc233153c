// The main window: construction, Form_Load, the exit question and Make.
#include "app/form1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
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
#include <new>

#include "app/module1.h"
#include "app/picture_button.h"
#include "app/picture_menu.h"
#include "app/tagline_validator.h"
#include "gesture/build.h"
#include "gesture/errors.h"
#include "gesture/files.h"
#include "media-resources/resources.h"

namespace mimecraft {

namespace {

// Design size of the client area, in twips.
constexpr double ClientWidthTwips = 8412;
// The full design height, preview area included; the constructor sizes the window to this plus the
// menu bar, and Form_Load then trims the outer height to LoadedHeightTwips.
constexpr double ClientHeightTwips = 7896;
// The window's outer height after loading (frames, buttons and size labels
// show; the preview area below stays out of sight).
constexpr double LoadedHeightTwips = 5700;

// The box's text as UTF-8, the form the build inputs take.
std::string utf8(const QLineEdit *box)
{
    return box->text().toStdString();
}

// The build inputs take check boxes as 1 or 0.
int checked(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

Form1::Form1(const Platform &services, QWidget *parent)
    : QMainWindow(parent),
      platform(services),
      CommonDialog1(std::make_unique<CommonDialog>(services.fileDialogs))
{
    // Twips per pixel from the logical DPI: 96 dpi gives 1440 / 96 = 15. A DPI of zero or less
    // falls back to 15, so toPixels never divides by zero.
    const int dpi = logicalDpiY();
    tpp_ = dpi > 0 ? 1440.0 / dpi : 15.0;

    setWindowTitle(QString::fromLatin1(AppTitle));
    setWindowIcon(programIcon());
    // Looks the screen up at each call, not at construction, giving 0 while the window has no
    // screen; applyMenuPictures reads it.
    screenWidthPixels = [this] {
        const QScreen *s = screen();
        return s ? s->geometry().width() : 0;
    };

    // fitFont measures the controls' captions and geometry, so it must follow createControls;
    // connectHandlers and the tab order need every control and menu item to exist.
    createControls();
    fitFont();
    createMenus();
    connectHandlers();
    setTabOrderTopToBottom();

    // At 15 twips per pixel the client is 8412 / 15 ≈ 561 by 7896 / 15 ≈ 526 pixels, with the menu
    // bar's height added on top.
    resize(toPixels(ClientWidthTwips),
           menuBar()->sizeHint().height() + toPixels(ClientHeightTwips));
}

Form1::~Form1() = default;

int Form1::toPixels(double twips) const
{
    // Rounds to the nearest pixel: 300 twips at 15 twips per pixel is 20 pixels, 8412 is 560.8 and
    // becomes 561.
    return qRound(twips / tpp_);
}

void Form1::setTwips(QWidget *control, double left, double top, double width, double height) const
{
    control->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

void Form1::setWindowHeightTwips(double twips)
{
    // Qt sizes the window without the frame the window manager draws around
    // it; take that frame off (none before the window is first shown, and
    // none without a window manager). The menu bar belongs to the window.
    const int frame = frameGeometry().height() - geometry().height();
    // At 15 twips per pixel, 5700 twips is 380 pixels; with a 30-pixel frame the window itself
    // gets 350. The height never drops below 1.
    resize(width(), qMax(1, toPixels(twips) - frame));
}

double Form1::windowHeightTwips() const
{
    // The outer height, frame included, in twips; fitOuterHeight compares it with
    // LoadedHeightTwips.
    return toTwips(frameGeometry().height());
}

QColor Form1::buttonFaceColor() const
{
    return palette().color(QPalette::Active, QPalette::Button);
}

// Set in all three groups so the colour holds while the window is inactive and while the box is
// disabled, as the grey boxes start out.
void Form1::setBackColor(QWidget *box, const QColor &colour)
{
    QPalette p = box->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, colour);
    box->setPalette(p);
}

QColor Form1::backColor(const QWidget *box)
{
    return box->palette().color(QPalette::Active, QPalette::Base);
}

void Form1::createControls()
{
    // Every control below is placed in twips through setTwips, relative to its parent: the client
    // or a frame.
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    auto named = [](QWidget *w, const char *name) { w->setObjectName(QLatin1String(name)); };
    auto textBox = [&](QWidget *parent, const char *name, double l, double t, double w, double h) {
        auto *box = new QLineEdit(parent);
        named(box, name);
        setTwips(box, l, t, w, h);
        return box;
    };
    auto label = [&](QWidget *parent, const char *name, const char *caption, double l, double t,
                     double w, double h) {
        auto *lab = new QLabel(QString::fromLatin1(caption), parent);
        named(lab, name);
        lab->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setTwips(lab, l, t, w, h);
        return lab;
    };
    auto button = [&](QWidget *parent, const char *name, const char *caption, double l, double t,
                      double w, double h) {
        auto *b = new QPushButton(QString::fromLatin1(caption), parent);
        named(b, name);
        b->setAutoDefault(false);
        setTwips(b, l, t, w, h);
        return b;
    };
    auto checkBox = [&](QWidget *parent, const char *name, const char *caption, double l, double t,
                        double w, double h) {
        auto *c = new QCheckBox(QString::fromLatin1(caption), parent);
        named(c, name);
        setTwips(c, l, t, w, h);
        return c;
    };
    auto frame = [&](const char *name, const char *caption, double l, double t, double w,
                     double h) {
        auto *f = new QGroupBox(QString::fromLatin1(caption), client);
        named(f, name);
        setTwips(f, l, t, w, h);
        return f;
    };

    // Choose Files
    Frame1 = frame("Frame1", "Choose Files", 120, 120, 6600, 1790);
    Text1 = textBox(Frame1, "Text1", 240, 240, 4452, 300);
    Command1 = button(Frame1, "Command1", "Animation File", 4920, 240, 1452, 300);
    Text2 = textBox(Frame1, "Text2", 240, 600, 4452, 300);
    Command2 = button(Frame1, "Command2", "Wav File", 4920, 600, 1452, 300);
    Text3 = textBox(Frame1, "Text3", 240, 960, 4452, 300);
    Command4 = button(Frame1, "Command4", "Button File", 4920, 960, 1452, 300);
    Text4 = textBox(Frame1, "Text4", 240, 1320, 4452, 300);
    Text4->setMaxLength(140);
    Text4->setValidator(new TagLineValidator(Text4));
    Label6 = label(Frame1, "Label6", "Tag Line", 4920, 1356, 1332, 300);

    // Size column
    Label1 = label(client, "Label1", "Size in Bytes:", 6840, 0, 1332, 252);
    Label2 = label(client, "Label2", "", 7200, 384, 972, 300);
    Label3 = label(client, "Label3", "", 7200, 744, 972, 300);
    Label4 = label(client, "Label4", "", 7200, 1104, 972, 300);
    Label5 = label(client, "Label5", "", 6840, 1464, 1332, 252);

    // Pictures
    Frame2 = frame("Frame2", "Pictures", 120, 2040, 6612, 1500);
    chkTrans = checkBox(Frame2, "chkTrans", "Transparent Color", 240, 240, 1692, 300);
    Label7 = label(Frame2, "Label7", "Red:", 2040, 276, 612, 300);
    txtRed = textBox(Frame2, "txtRed", 2760, 240, 732, 300);
    Label9 = label(Frame2, "Label9", "Green:", 3500, 276, 612, 300);
    txtGreen = textBox(Frame2, "txtGreen", 4200, 240, 732, 300);
    Label10 = label(Frame2, "Label10", "Blue:", 4950, 276, 612, 300);
    txtBlue = textBox(Frame2, "txtBlue", 5640, 240, 732, 300);
    chkLoop = checkBox(Frame2, "chkLoop", "Animation Loop", 240, 650, 1572, 300);
    Label8 = label(Frame2, "Label8", "Loop back to Frame #", 2280, 690, 1812, 300);
    txtLoopTo = textBox(Frame2, "txtLoopTo", 4200, 650, 732, 288);
    Label11 = label(Frame2, "Label11", "<--- First frame is 0", 5040, 696, 1332, 300);
    chkReverse = checkBox(Frame2, "chkReverse", "Animation reverse at end ", 240, 1060, 2532, 300);
    Label12 = label(Frame2, "Label12", "Animation Frame Width:", 3360, 1080, 2172, 300);
    txtAnWidth = textBox(Frame2, "txtAnWidth", 5640, 1030, 732, 288);

    // These four start grey and disabled.
    for (QLineEdit *box : {txtLoopTo, txtRed, txtGreen, txtBlue}) {
        setBackColor(box, LightGrey);
        box->setEnabled(false);
    }
    setBackColor(txtAnWidth, White);

    // The button face and its label (shown by the preview)
    Label15 = label(client, "Label15", "Button", 6960, 2400, 612, 252);
    Label15->hide();
    auto *face = new PictureButton(client);
    named(face, "Command6");
    setTwips(face, 7440, 2880, 300, 300);
    face->setToolButtonStyle(Qt::ToolButtonIconOnly);
    face->setIconSize(QSize(20, 20));
    face->setToolTip(QStringLiteral("Press to Test !"));
    face->hide();
    Command6 = face;

    // Sound
    Frame3 = frame("Frame3", "Sound", 120, 3672, 5292, 1092);
    Label13 = label(Frame3, "Label13", "Start Sound on Frame #", 220, 276, 1932, 300);
    txtSoundFrame = textBox(Frame3, "txtSoundFrame", 2280, 240, 732, 300);
    // Grey like the boxes above, but left enabled.
    setBackColor(txtSoundFrame, LightGrey);
    Label14 = label(Frame3, "Label14", "<--- First frame is 0", 3120, 288, 1812, 300);
    chkOneTimeOnly =
        checkBox(Frame3, "chkOneTimeOnly", "Start Sound one time Only", 240, 600, 2772, 300);
    chkOneTimeOnly->setEnabled(false);

    // Test and Make
    Command5 = button(client, "Command5", "Test !", 5760, 3792, 972, 972);
    auto *make = new PictureButton(client);
    named(make, "Command3");
    setTwips(make, 7100, 3792, 972, 972);
    make->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    make->setIcon(QIcon(makeButtonIcon()));
    make->setIconSize(QSize(32, 32));
    Command3 = make;

    // Preview views and slider (shown by the preview)
    Picture2 = new PictureBox(client);
    named(Picture2, "Picture2");
    setTwips(Picture2, 120, 4920, 2772, 1692);
    Picture2->hide();
    Picture1 = new PictureBox(client);
    named(Picture1, "Picture1");
    setTwips(Picture1, 3480, 4920, 4812, 1692);
    Picture1->hide();
    HScroll1 = new QScrollBar(Qt::Horizontal, client);
    named(HScroll1, "HScroll1");
    setTwips(HScroll1, 120, 7560, 8172, 132);
    HScroll1->hide();
    // Qt's horizontal scroll bar runs its arrow keys backwards (Left adds);
    // the filter below makes Left step back and Right step on, while PageUp
    // and PageDown keep stepping one frame back and on.
    HScroll1->installEventFilter(this);

    // Both timers are made here but not started. Precise timers keep the 200 ms and 250 ms ticks
    // from running up to 5% early.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(250);
    Timer2->setTimerType(Qt::PreciseTimer);
}

void Form1::createMenus()
{
    QMenuBar *bar = menuBar();
    // The pictures are drawn by our own menus, so keep the menu bar in the
    // window even where the desktop offers a global one.
    bar->setNativeMenuBar(false);

    // Parented to the window so it is deleted with it; both menus share this one style.
    menuStyle_ = new PictureMenuStyle();
    menuStyle_->setParent(this);

    auto menu = [&](const char *name, const char *title) {
        auto *m = new PictureMenu(QString::fromLatin1(title), bar);
        m->setObjectName(QLatin1String(name));
        m->setStyle(menuStyle_);
        bar->addMenu(m);
        return m;
    };
    auto item = [](QMenu *m, const char *name, const char *caption) {
        QAction *a = m->addAction(QString::fromLatin1(caption));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    auto separator = [](QMenu *m, const char *name) {
        QAction *a = m->addSeparator();
        a->setObjectName(QLatin1String(name));
        return a;
    };

    // Items are added in the order they appear, separators included.
    mnuFile = menu("mnuFile", "&File");
    mnuSaveAs = item(mnuFile, "mnuSaveAs", "&Save as");
    mnuSave = item(mnuFile, "mnuSave", "&Save");
    mnuOpen = item(mnuFile, "mnuOpen", "&Open");
    mnuSep2 = separator(mnuFile, "mnuSep2");
    mnuSaveAnimation = item(mnuFile, "mnuSaveAnimation", "Save Animation as");
    mnuSaveWAV = item(mnuFile, "mnuSaveWAV", "Save WAV as");
    mnuSaveButton = item(mnuFile, "mnuSaveButton", "Save Button as");
    mnuSep1 = separator(mnuFile, "mnuSep1");
    mnuExit = item(mnuFile, "mnuExit", "E&xit");

    mnuHelp = menu("mnuHelp", "&Help");
    mnuFind = item(mnuHelp, "mnuFind", "&Find");
    mnutheHelp = item(mnuHelp, "mnutheHelp", "&Help");
    // F1 is the Help item's key. It is held by the window rather than by the
    // item, so that the menu doesn't reserve room for a key text beside the
    // item's picture.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setObjectName(QStringLiteral("mnutheHelpKey"));
    // WindowShortcut lets F1 fire from any control in the window, not only while a menu is open.
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, mnutheHelp, &QAction::trigger);
    mnusep3 = separator(mnuHelp, "mnusep3");
    mnuAbout = item(mnuHelp, "mnuAbout", "&About");
}

void Form1::connectHandlers()
{
    // Command3 and Command6 are PictureButtons and connect through QToolButton's signal; the
    // others are plain push buttons.
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command3, &QToolButton::clicked, this, &Form1::Command3_Click);
    connect(Command6, &QToolButton::clicked, this, &Form1::Command6_Click);

    connect(Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &Form1::Text2_Change);
    connect(Text3, &QLineEdit::textChanged, this, &Form1::Text3_Change);
    connect(Text4, &QLineEdit::textChanged, this, &Form1::Text4_Change);

    // toggled fires on changes made in code as well as on clicks.
    connect(chkLoop, &QCheckBox::toggled, this, &Form1::chkLoop_Click);
    connect(chkTrans, &QCheckBox::toggled, this, &Form1::chkTrans_Click);

    // valueChanged covers every change of position (keys, the event filter's steps, set values);
    // sliderMoved only fires while the handle is dragged.
    connect(HScroll1, &QScrollBar::valueChanged, this, &Form1::HScroll1_Change);
    connect(HScroll1, &QScrollBar::sliderMoved, this, &Form1::HScroll1_Scroll);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &Form1::Timer2_Timer);

    connect(mnuSaveAs, &QAction::triggered, this, &Form1::mnuSaveAs_Click);
    connect(mnuSave, &QAction::triggered, this, &Form1::mnuSave_Click);
    connect(mnuOpen, &QAction::triggered, this, &Form1::mnuOpen_Click);
    connect(mnuSaveAnimation, &QAction::triggered, this, &Form1::mnuSaveAnimation_Click);
    connect(mnuSaveWAV, &QAction::triggered, this, &Form1::mnuSaveWAV_Click);
    connect(mnuSaveButton, &QAction::triggered, this, &Form1::mnuSaveButton_Click);
    connect(mnuExit, &QAction::triggered, this, &Form1::mnuExit_Click);
    connect(mnuFind, &QAction::triggered, this, &Form1::mnuFind_Click);
    connect(mnutheHelp, &QAction::triggered, this, &Form1::mnutheHelp_Click);
    connect(mnuAbout, &QAction::triggered, this, &Form1::mnuAbout_Click);
}

void Form1::setTabOrderTopToBottom()
{
    // Labels, frames and picture boxes are left out and so are skipped by Tab.
    const QList<QWidget *> order = {
        Text1,      Command1, Text2,         Command2,       Text3,    Command4,  Text4,
        chkTrans,   txtRed,   txtGreen,      txtBlue,        chkLoop,  txtLoopTo, chkReverse,
        txtAnWidth, Command6, txtSoundFrame, chkOneTimeOnly, Command5, Command3,  HScroll1,
    };
    // Each pair links one control to the next, building one chain from Text1 to HScroll1.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The controls have fixed sizes; desktop fonts differ. Take the largest font
// (the desktop's, else smaller, else semi-condensed) in which every caption
// fits. A label or check box may run on into the free space to its right (up
// to the next control of its row or the edge of its frame), as its text
// would on the desktop the window was drawn for.
int Form1::roomRightOf(const QWidget *control)
{
    // The limit starts at the parent's width less 4 in a frame or 2 elsewhere, then shrinks to 2
    // pixels short of any sibling, hidden ones included, that starts further right and overlaps
    // vertically. At 15 twips per pixel, Label8 at x 152 meets txtLoopTo at 280, so its room is
    // 278 − 152 = 126. The room is never less than the control's own width.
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

bool Form1::captionsFit(const QFont &font) const
{
    // Labels need their text width, check boxes add the indicator, its spacing and 2, and push
    // buttons add margin and frame on both sides. The picture buttons are not QPushButtons and are
    // not measured.
    const QFontMetrics fm(font);
    const QStyle *s = style();
    for (const QLabel *l : client->findChildren<QLabel *>()) {
        if (fm.horizontalAdvance(l->text()) > roomRightOf(l))
            return false;
    }
    const int indicator = s->pixelMetric(QStyle::PM_IndicatorWidth)
                          + s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 2;
    for (const QCheckBox *c : client->findChildren<QCheckBox *>()) {
        if (indicator + fm.horizontalAdvance(c->text()) > roomRightOf(c))
            return false;
    }
    const int margins =
        2
        * (s->pixelMetric(QStyle::PM_ButtonMargin) + s->pixelMetric(QStyle::PM_DefaultFrameWidth));
    for (const QPushButton *b : client->findChildren<QPushButton *>()) {
        if (margins + fm.horizontalAdvance(b->text()) > b->width())
            return false;
    }
    // A text box one line high: the text and its frame.
    return fm.height() + 4 <= Text1->height();
}

void Form1::fitFont()
{
    const QFont base = font();
    // A font sized in pixels reports no point size, so 9 pt is assumed.
    const qreal size = base.pointSizeF() > 0 ? base.pointSizeF() : 9.0;
    auto variant = [&base](qreal pt, int stretch) {
        QFont f = base;
        f.setPointSizeF(pt);
        f.setStretch(stretch);
        return f;
    };
    QList<QFont> candidates;
    // With a 9 pt base the list runs 9, 8.5 and 8 unstretched, then 9 down to 7.5 semi-condensed,
    // then 7.5 and 7 unstretched and 7 semi-condensed: ten fonts. The 1e-9 keeps the last
    // half-step from being lost to rounding. Below 7.5 pt only the three fixed fonts remain.
    for (qreal pt = size; pt >= 8.0 - 1e-9; pt -= 0.5)
        candidates << variant(pt, QFont::Unstretched);
    for (qreal pt = size; pt >= 7.5 - 1e-9; pt -= 0.5)
        candidates << variant(pt, QFont::SemiCondensed);
    candidates << variant(7.5, QFont::Unstretched) << variant(7.0, QFont::Unstretched)
               << variant(7.0, QFont::SemiCondensed);

    // The first candidate that fits wins; when none fits, the last and smallest is used.
    QFont chosen = candidates.back();
    for (const QFont &f : std::as_const(candidates)) {
        if (captionsFit(f)) {
            chosen = f;
            break;
        }
    }
    // Set only when it differs, and it passes on to every child control.
    if (chosen != base)
        setFont(chosen);

    // Let the captions that need it run on to the right.
    const QFontMetrics fm(chosen);
    const QStyle *s = style();
    const int indicator = s->pixelMetric(QStyle::PM_IndicatorWidth)
                          + s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 2;
    // A label only grows to its text's width, capped by roomRightOf; it never shrinks.
    for (QLabel *l : client->findChildren<QLabel *>()) {
        const int need = fm.horizontalAdvance(l->text());
        if (need > l->width())
            l->resize(qMin(need, roomRightOf(l)), l->height());
    }
    for (QCheckBox *c : client->findChildren<QCheckBox *>()) {
        const int need = indicator + fm.horizontalAdvance(c->text());
        if (need > c->width())
            c->resize(qMin(need, roomRightOf(c)), c->height());
    }
}

// ---------------------------------------------------------------------------
// Form_Load

void Form1::Form_Load()
{
    // 1. The About-box music, written once.
    const QString folder = platform.folder.path();
    // The music the About box plays, written to the program folder only when absent, so an
    // existing file is kept.
    const QString music = folder + QLatin1Char('/') + QLatin1String(MusicFileName);
    if (!fileExists(music.toStdString()))
        WriteMidiResource(folder, SoundMusic, QStringLiteral("SOUND"));

    // 2. Registration for gesture files.
    AssociationStep();

    // 3.
    Command3->setText(QStringLiteral("Make\r\nGesture"));

    // 4., 5.
    setWindowHeightTwips(LoadedHeightTwips);
    CenterForm(this);

    // 6.
    LoopCount = 0;

    // 7., 8.
    applyMenuPictures();

    // 9.
    // The window manager's frame is known once the window is shown, or only
    // once it is on screen: fit the outer height at both points.
    winId();
    // Set before show() so the first expose that reaches the filter runs the height fit.
    fitOnExpose_ = true;
    windowHandle()->installEventFilter(this);
    show();
    // Covers a frame that is already known once show() returns; the expose filter covers one that
    // comes later.
    fitOuterHeight();

    // 10.
    if (!Module1::CommandLine.isEmpty())
        mnuOpen_Click();

    // 11.
    txtAnWidth->setFocus();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // Only unmodified Left and Right are turned round; keys with modifiers and every other key
    // reach the scroll bar as usual.
    if (watched == HScroll1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier
            && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            HScroll1->triggerAction(key->key() == Qt::Key_Left
                                        ? QAbstractSlider::SliderSingleStepSub
                                        : QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
    }
    // A one-shot check: the filter is removed at the first expose that finds the window exposed,
    // so later exposes never resize it.
    if (fitOnExpose_ && watched == windowHandle() && event->type() == QEvent::Expose
        && windowHandle()->isExposed()) {
        fitOnExpose_ = false;
        windowHandle()->removeEventFilter(this);
        fitOuterHeight();
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::fitOuterHeight()
{
    // Sized and centred before the window manager had framed the window:
    // with the frame known, give the window its outer height and centre it
    // again for that height.
    if (frameGeometry().height() != geometry().height()
        && qAbs(windowHeightTwips() - LoadedHeightTwips) >= tpp_) {
        setWindowHeightTwips(LoadedHeightTwips);
        CenterForm(this);
    }
}

QPixmap Form1::MenuBitmapFromPicture(const QPixmap &picture)
{
    // A new picture of the same size and depth holding a plain copy of the
    // pixels, owned by the menu from now on.
    return picture.copy();
}

void Form1::applyMenuPictures()
{
    // No screen gives 0, which means the small pictures.
    const int pixels = screenWidthPixels ? screenWidthPixels() : 0;
    // The width as a 16-bit number.
    const int width = std::clamp(pixels, int(std::numeric_limits<qint16>::min()),
                                 int(std::numeric_limits<qint16>::max()));
    // Large pictures on screens at least 800 pixels wide; the 16-bit clamp leaves that test
    // unchanged for real widths.
    largeMenuPictures_ = width >= 800;

    struct Item {
        QAction *action;
        const char *large;
        const char *small;
    };
    const Item items[] = {
        {mnuSaveAs, "SaveAs", "saveasSM"},    {mnuSave, "Save", "saveSM"},
        {mnuOpen, "Open", "openSM"},          {mnuSaveAnimation, "SaveAni", "saveaniSM"},
        {mnuSaveWAV, "SaveWav", "savewavSM"}, {mnuSaveButton, "SaveButton", "savebuttonSM"},
        {mnuExit, "Exit", "exitSM"},          {mnuFind, "find", "findSM"},
        {mnutheHelp, "help", "helpSM"},       {mnuAbout, "about", "aboutSM"},
    };
    for (const Item &item : items) {
        const QPixmap source =
            menuPicture(QString::fromLatin1(largeMenuPictures_ ? item.large : item.small));
        QPixmap bitmap = MenuBitmapFromPicture(source);
        // Ends up holding the last picture's cache key; a nonzero value tells releaseMenuPictures
        // there is work to do.
        Module1::MenuBitmap = bitmap.cacheKey();
        // Kept here for as long as the menus show them.
        menuBitmaps_.append(bitmap);
        setMenuPicture(item.action, bitmap);
    }
}

void Form1::releaseMenuPictures()
{
    // Nothing was applied or all was already released, so a second call does nothing.
    if (Module1::MenuBitmap == 0 && menuBitmaps_.isEmpty())
        return;
    for (QAction *action : {mnuSaveAs, mnuSave, mnuOpen, mnuSaveAnimation, mnuSaveWAV,
                            mnuSaveButton, mnuExit, mnuFind, mnutheHelp, mnuAbout})
        setMenuPicture(action, QPixmap());
    menuBitmaps_.clear();
    Module1::MenuBitmap = 0;
}

// ---------------------------------------------------------------------------
// Exit

void Form1::Form_Unload(qint16 &Cancel)
{
    // A system-modal Yes/No question with No as the default; any answer but Yes cancels.
    Message question;
    question.text = "Exiting, are you sure ?";
    question.title = "Bu-Bye";
    question.buttons = MsgButtons::YesNo;
    question.icon = MsgIcon::None;
    question.defaultButton = MsgResult::No;
    question.systemModal = true;
    if (showMessage(question) != MsgResult::Yes) {
        Cancel = 1;
        return;
    }
    // The About box and menu pictures are released only once exit is confirmed.
    UnloadAboutBox();
    releaseMenuPictures();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Form_Unload reports through this value: nonzero keeps the window open. The Exit item also
    // closes through here, so it asks the same question.
    qint16 cancel = 0;
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void Form1::mnuExit_Click()
{
    close();
}

// ---------------------------------------------------------------------------
// Messages

MsgResult Form1::showMessage(const Message &message)
{
    return platform.messages.show(message, this);
}

MsgResult Form1::showMessage(const QString &text, MsgIcon icon, const QString &title)
{
    Message m;
    // Both text and title become UTF-8 strings for the message.
    m.text = text.toStdString();
    m.title = title.toStdString();
    m.icon = icon;
    return showMessage(m);
}

void Form1::errorReport(int number, const QString &description)
{
    showMessage(errorReportMessage(number, description.toStdString()));
}

// ---------------------------------------------------------------------------
// Make

void Form1::Command3_Click()
{
    BuildInputs in;
    in.tagLine = utf8(Text4);
    in.anWidth = utf8(txtAnWidth);
    in.animationPath = utf8(Text1);
    in.soundPath = utf8(Text2);
    in.buttonPath = utf8(Text3);
    in.red = utf8(txtRed);
    in.green = utf8(txtGreen);
    in.blue = utf8(txtBlue);
    in.loopTo = utf8(txtLoopTo);
    in.soundFrame = utf8(txtSoundFrame);
    in.chkLoop = checked(chkLoop);
    in.chkReverse = checked(chkReverse);
    in.chkTrans = checked(chkTrans);
    in.chkOneTimeOnly = checked(chkOneTimeOnly);
    in.caption = windowTitle().toStdString();

    // Overwriting goes ahead only on a Yes.
    const OverwriteQuestion askOverwrite = [this](const Message &question) {
        return showMessage(question) == MsgResult::Yes;
    };

    BuildOutcome outcome;
    // MimeError and out-of-memory failures become an Error outcome with its report; any other
    // exception passes on to the caller.
    try {
        outcome = runBuild(in, askOverwrite);
    } catch (const MimeError &e) {
        outcome.kind = BuildOutcome::Kind::Error;
        outcome.errorNumber = e.number();
        outcome.message = errorReportMessage(e.number(), e.description());
    } catch (const std::bad_alloc &) {
        outcome.kind = BuildOutcome::Kind::Error;
        outcome.errorNumber = ErrOutOfMemory;
        outcome.message = errorReportMessage(ErrOutOfMemory, errorDescription(ErrOutOfMemory));
    }

    // A refused check shows its message and moves focus to the box at fault. Declined shows
    // nothing. Built and Error both clear the dialog's file name, and Error also plays the error
    // sound.
    switch (outcome.kind) {
    case BuildOutcome::Kind::CheckFailed:
        showMessage(outcome.message);
        if (outcome.focus == BuildFocus::TagLine)
            Text4->setFocus();
        else if (outcome.focus == BuildFocus::AnWidth)
            txtAnWidth->setFocus();
        break;
    case BuildOutcome::Kind::Declined: break;
    case BuildOutcome::Kind::Built:
        showMessage(outcome.message);
        CommonDialog1->FileName.clear();
        break;
    case BuildOutcome::Kind::Error:
        showMessage(outcome.message);
        PlayResourceSound(platform.sound, SoundMakeError, QStringLiteral("SOUND"), true);
        CommonDialog1->FileName.clear();
        break;
    }
}

} // namespace mimecraft
