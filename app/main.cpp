// SPDX-License-Identifier: GPL-3.0-or-later
// Mimecraft: builds, previews and takes apart gesture files.
#include <QApplication>

#include <csignal>
#include <cstdio>
#include <string_view>

#include "app/startup.h"
#include "media-resources/resources.h"
#include "platform/media_control.h"
#include "platform/qt_platform.h"

#ifndef MIMECRAFT_VERSION
#define MIMECRAFT_VERSION "unknown"
#endif

// Past the terminal answers, builds the platform services, hands them and the program's arguments
// to startup, runs the event loop and shuts down, returning the loop's exit code.
int main(int argc, char *argv[])
{
    // --help and --version are answered on the terminal, before any window
    // (or display) is needed.
    if (argc > 1) {
        // Only the first argument is checked here; a gesture file or /a reaches startup through
        // QApplication::arguments().
        const std::string_view first = argv[1];
        if (first == "--help" || first == "-h") {
            std::fputs("Usage: mimecraft [FILE.vpa]\n"
                       "       mimecraft /a\n"
                       "Builds, previews and takes apart gesture files (.vpa) in a window,\n"
                       "opening FILE.vpa when it is given; /a asks again whether the program\n"
                       "should open gesture files.\n"
                       "\n"
                       "  -h, --help       show this help\n"
                       "  -V, --version    show the version\n"
                       "\n"
                       "mimecraft-cli does the same from a terminal and scripts.\n",
                       stdout);
            // A failed write to standard output gives exit status 1 instead of 0.
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (first == "--version" || first == "-V") {
            std::fputs("mimecraft " MIMECRAFT_VERSION "\n", stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    // A write beyond the file size limit fails with its error, reported like
    // any other, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    mimecraft::startup::prepareApplication();

    int result = 0;
    {
        // The services live in this block, so they are destroyed after shutdown() and before the
        // QApplication, which was made earlier.
        mimecraft::QtProgramFolder folder;
        mimecraft::QtMessageBoxService messages;
        // Only these two icons get the finer pictures; the others keep the message box's own.
        for (const auto icon : {mimecraft::MsgIcon::Exclamation, mimecraft::MsgIcon::Information})
            messages.setFinerIcon(icon, mimecraft::finerMessageIcon(icon));
        // The dialog backend takes the folder's address, so the folder is declared before it and
        // outlives it.
        mimecraft::QtFileDialogBackend dialogs(&folder);
        mimecraft::PulseSoundService sound;
        mimecraft::QtSettingsStore settings;
        mimecraft::CommandMediaControl media(mimecraft::openFluidSynthMusic);
        mimecraft::Platform platform{messages, dialogs, sound, folder, settings, media};

        mimecraft::startup::start(platform, QApplication::arguments());
        result = QApplication::exec();
        mimecraft::startup::shutdown();
    }
    return result;
}
