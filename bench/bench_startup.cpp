// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up figures: how long until the splash is on screen, how long from
// the end of the splash until the main window is on screen, and the whole
// start (the process's start to the main window on screen, leaving out the
// time the splash stays), as time that passed and as processor time (user
// and system: steadier than the time that passed on a machine others are
// busy on), with the peak memory, beside a bare Qt program that shows a
// window of the same size and then a main window with as many widgets of the
// same kinds. The two are run in turns and compared pair by pair (the
// median and the least of the ratios).
//
// Each figure comes from fresh processes (this program started again with
// --child), so that memory and one-time costs are measured as at a real
// start. The splash sound is left out (a silent sound service): it adds its
// own length, about 0.6 s, by design. Run it under a display (xvfb-run) or
// with QT_QPA_PLATFORM=offscreen.
//
// The program's runs share one program folder, so that every run after the
// first is a start after the first (what the first start writes is there).
//
//   bench_startup [RUNS]
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/startup.h"
#include "media-resources/resources.h"
#include "platform/media_control.h"
#include "platform/qt_platform.h"

using namespace mimecraft;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Processor time (user and system, all threads) since the process started.
double cpuMsSoFar()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

long peakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Calls `done` once the window is on screen: its first expose has been
// handled (Qt paints and flushes the window while handling it), on the event
// loop's next turn.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget *widget, std::function<void()> done)
        : done_(std::move(done))
    {
        widget->winId(); // makes the native window to watch
        window_ = widget->windowHandle();
        if (window_->isExposed())
            finishSoon(); // exposed (and painted) while it was shown
        else
            window_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && done_ && window_->isExposed()) {
            window_->removeEventFilter(this);
            finishSoon();
        }
        return false;
    }

    void finishSoon()
    {
        QTimer::singleShot(0, this, [this] {
            auto done = std::move(done_);
            done_ = nullptr;
            if (done)
                done();
        });
    }

private:
    QWindow *window_ = nullptr;
    std::function<void()> done_;
};

// Plays nothing and returns at once.
class SilentSound final : public SoundService {
public:
    void playWav(const QByteArray &, bool) override {}
    void playWavFile(const QString &, bool) override {}
    void stop() override {}
};

struct Figures {
    double splashMs = 0;   // main() entry to the splash on screen
    double mainMs = 0;     // end of the splash to the main window on screen
    double wholeMs = 0;    // main() entry to the main window on screen
    double mainCpuMs = 0;  // processor time from the end of the splash to the main window
    double wholeCpuMs = 0; // processor time from the process's start to the main window
    long splashRssKb = 0;  // peak memory with the splash on screen
    long peakRssKb = 0;    // peak memory with the main window on screen
    int widgets = 0;       // widgets of the main window
};

void printFigures(const Figures &f)
{
    std::printf("RESULT %.3f %.3f %.3f %.3f %.3f %ld %ld %d\n", f.splashMs, f.mainMs, f.wholeMs,
                f.mainCpuMs, f.wholeCpuMs, f.splashRssKb, f.peakRssKb, f.widgets);
    std::fflush(stdout);
}

// The program's own start: the start-up shows the splash; ending it shows the
// main window (its load: music file, menu pictures, centring, ...).
int childProgram(Clock::time_point t0, int argc, char **argv)
{
    QApplication app(argc, argv);
    startup::prepareApplication();
    // The program folder the runs share (given by the parent), as a start
    // after the first finds it: the About-box music and the window's font
    // choice are there from the first run on.
    const QDir programDir(argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QDir::tempPath());
    QtProgramFolder folder(programDir.path());
    QtMessageBoxService messages;
    for (const auto icon : {MsgIcon::Exclamation, MsgIcon::Information})
        messages.setFinerIcon(icon, finerMessageIcon(icon));
    QtFileDialogBackend dialogs(&folder);
    SilentSound sound;
    QtSettingsStore settings(programDir.filePath(QStringLiteral("mimecraft.conf")));
    // A first start asks whether gesture files open here, and the question
    // waits for an answer: as a start after the first, it has been asked.
    // Stored once, by the first run: a start after the first writes nothing.
    if (settings.value(setting::FileSection, setting::AssociationAskedKey, QString())
        != QStringLiteral("1"))
        settings.setValue(setting::FileSection, setting::AssociationAskedKey, QStringLiteral("1"));
    CommandMediaControl media(openFluidSynthMusic);
    Platform platform{messages, dialogs, sound, folder, settings, media};

    Figures f;
    Clock::time_point splashEnd;
    double splashEndCpuMs = 0;
    std::unique_ptr<FirstPaint> watchMain;
    startup::start(platform, {QStringLiteral("mimecraft")});
    FirstPaint watchSplash(startup::splashWindow(), [&] {
        f.splashMs = msSince(t0);
        f.splashRssKb = peakRssKb();
        // End the splash as its timer would, and watch for the main window.
        splashEnd = Clock::now();
        splashEndCpuMs = cpuMsSoFar();
        startup::splashWindow()->end();
        MainWindow *main = startup::mainWindow();
        f.widgets = int(main->findChildren<QWidget *>().size());
        watchMain = std::make_unique<FirstPaint>(main, [&] {
            f.mainMs = msSince(splashEnd);
            f.wholeMs = msSince(t0);
            f.wholeCpuMs = cpuMsSoFar();
            f.mainCpuMs = f.wholeCpuMs - splashEndCpuMs;
            f.peakRssKb = peakRssKb();
            QApplication::exit(0);
        });
    });
    QApplication::exec();
    startup::shutdown();
    printFigures(f);
    return 0;
}

// A bare Qt program doing the same in plain widgets: a frameless window of
// the splash's size with a picture, then a main window with two menus and
// `widgets` child widgets of the main window's kinds.
int childBaseline(Clock::time_point t0, int argc, char **argv, int widgets)
{
    QApplication app(argc, argv);
    Figures f;
    Clock::time_point splashEnd;
    double splashEndCpuMs = 0;
    std::unique_ptr<QMainWindow> main;
    std::unique_ptr<FirstPaint> watchMain;

    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash.setFixedSize(160, 202);
    auto *picture = new QLabel(&splash);
    QPixmap pixmap(241, 318);
    pixmap.fill(Qt::darkRed);
    picture->setPixmap(pixmap.scaled(160, 202));
    picture->setGeometry(0, 0, 160, 202);
    splash.show();

    FirstPaint watchSplash(&splash, [&] {
        f.splashMs = msSince(t0);
        f.splashRssKb = peakRssKb();
        splashEnd = Clock::now();
        splashEndCpuMs = cpuMsSoFar();
        splash.hide();
        main = std::make_unique<QMainWindow>();
        auto *file = main->menuBar()->addMenu(QStringLiteral("&File"));
        auto *help = main->menuBar()->addMenu(QStringLiteral("&Help"));
        for (int i = 0; i < 9; ++i)
            file->addAction(QStringLiteral("Item %1").arg(i));
        for (int i = 0; i < 4; ++i)
            help->addAction(QStringLiteral("Item %1").arg(i));
        auto *client = new QWidget;
        main->setCentralWidget(client);
        // The main window's kinds, in about its proportions.
        int made = int(main->findChildren<QWidget *>().size());
        for (int i = 0; made < widgets; ++i, ++made) {
            QWidget *w = nullptr;
            switch (i % 8) {
            case 0:
            case 1:
            case 2: w = new QLineEdit(client); break;
            case 3: w = new QPushButton(QStringLiteral("Button"), client); break;
            case 4:
            case 5: w = new QLabel(QStringLiteral("Label"), client); break;
            case 6: w = new QCheckBox(QStringLiteral("Check"), client); break;
            default: w = new QGroupBox(QStringLiteral("Group"), client); break;
            }
            w->setGeometry((i % 6) * 90, (i / 6) * 24, 85, 20);
        }
        main->resize(561, 380);
        f.widgets = int(main->findChildren<QWidget *>().size());
        main->show();
        watchMain = std::make_unique<FirstPaint>(main.get(), [&] {
            f.mainMs = msSince(splashEnd);
            f.wholeMs = msSince(t0);
            f.wholeCpuMs = cpuMsSoFar();
            f.mainCpuMs = f.wholeCpuMs - splashEndCpuMs;
            f.peakRssKb = peakRssKb();
            QApplication::exit(0);
        });
    });
    QApplication::exec();
    printFigures(f);
    return 0;
}

bool runChild(const QString &self, const QStringList &args, Figures &out)
{
    QProcess p;
    p.start(self, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return false;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("RESULT ")) {
            return std::sscanf(line.constData(), "RESULT %lf %lf %lf %lf %lf %ld %ld %d",
                               &out.splashMs, &out.mainMs, &out.wholeMs, &out.mainCpuMs,
                               &out.wholeCpuMs, &out.splashRssKb, &out.peakRssKb, &out.widgets)
                   == 8;
        }
    }
    return false;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double least(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

void report(const char *name, const std::vector<Figures> &runs)
{
    std::vector<double> splash, main, whole, wholeCpu, rssSplash, rssPeak;
    for (const Figures &f : runs) {
        splash.push_back(f.splashMs);
        main.push_back(f.mainMs);
        whole.push_back(f.wholeMs);
        wholeCpu.push_back(f.wholeCpuMs);
        rssSplash.push_back(f.splashRssKb / 1024.0);
        rssPeak.push_back(f.peakRssKb / 1024.0);
    }
    std::printf("%-10s splash on screen %7.1f ms (min %6.1f)   splash end -> main window %7.1f ms "
                "(min %6.1f)   whole start %7.1f ms (min %6.1f), CPU %7.1f ms (min %6.1f)   "
                "peak memory %5.1f MB at splash, %5.1f MB at main window   %d widgets\n",
                name, median(splash), least(splash), median(main), least(main), median(whole),
                least(whole), median(wholeCpu), least(wholeCpu), median(rssSplash), median(rssPeak),
                runs.front().widgets);
}

// One figure of the program's runs beside the bare program's, run by run.
void reportRatio(const char *what, const std::vector<Figures> &program,
                 const std::vector<Figures> &baseline, double Figures::*figure, double goal)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < program.size() && i < baseline.size(); ++i)
        if (baseline[i].*figure > 0)
            ratios.push_back(program[i].*figure / baseline[i].*figure);
    std::printf("%-38s %.2fx (min %.2fx; goal at most %.1fx)\n", what, median(ratios),
                least(ratios), goal);
}

} // namespace

int main(int argc, char **argv)
{
    const auto t0 = Clock::now();
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        if (std::string(argv[2]) == "program")
            return childProgram(t0, argc, argv);
        return childBaseline(t0, argc, argv, argc >= 4 ? std::atoi(argv[3]) : 40);
    }

    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString self = QString::fromLocal8Bit(argv[0]);
    std::vector<Figures> program, baseline;
    QTemporaryDir programFolder;
    for (int i = 0; i < runs; ++i) {
        Figures f;
        if (!runChild(self,
                      {QStringLiteral("--child"), QStringLiteral("program"), programFolder.path()},
                      f)) {
            std::fprintf(stderr, "the program run failed\n");
            return 1;
        }
        program.push_back(f);
        Figures b;
        if (!runChild(
                self,
                {QStringLiteral("--child"), QStringLiteral("baseline"), QString::number(f.widgets)},
                b)) {
            std::fprintf(stderr, "the baseline run failed\n");
            return 1;
        }
        baseline.push_back(b);
    }
    const char *qpa = std::getenv("QT_QPA_PLATFORM");
    std::printf("start-up, %d runs each (medians), platform %s\n", runs, qpa ? qpa : "default");
    report("Mimecraft", program);
    report("bare Qt", baseline);
    std::printf("Mimecraft to bare Qt, run by run (median and least):\n");
    reportRatio("  whole start, time", program, baseline, &Figures::wholeMs, 1.1);
    reportRatio("  whole start, CPU", program, baseline, &Figures::wholeCpuMs, 1.1);
    reportRatio("  splash end -> main window, time", program, baseline, &Figures::mainMs, 1.5);
    reportRatio("  splash end -> main window, CPU", program, baseline, &Figures::mainCpuMs, 1.5);
    return 0;
}
