// Deckmora: builds the program's four windows, hands each the ports of the others and starts the
// main window, whose load sequence is the program's start-up. Everything the program reads and
// writes is found from the folder of its own executable.
#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "app/TestScript.h"
#include "app/WindowWiring.h"
#include "deck/frmPlayer.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"
#include "platform/system/Program.h"

int main(int argc, char** argv) {
    // A log-out, `kill` or Ctrl-C from the first moment on runs the program's own exit, once the
    // start-up is over (below), never the default end, which would lose the playlist.
    sys::holdEndSignals();
    // With the X server's shared-memory images Qt waits for the server at the start of every paint
    // (one round trip each); the images sent through the connection need no wait and, for the small
    // regions the displays repaint, cost the program and the server less. A setting of the user's
    // own stands.
    ::setenv("QT_XCB_NO_MITSHM", "1", /*overwrite=*/0);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Deckmora");
    // Every close goes through the main window's exit, which ends the program itself.
    QApplication::setQuitOnLastWindowClosed(false);
    // Numbers in data files and time boxes follow the user's locale.
    std::setlocale(LC_ALL, "");

    frmMain main;
    frmMixer mixer;
    frmPlayer player1(1);
    frmPlayer player2(2);
    const ProgramWindows windows{&main, &mixer, &player1, &player2};
    wireWindows(windows);

    // Such a signal runs the same exit as the exit button, from the event loop; one that came
    // during the start-up waits until the start-up is over.
    sys::catchEndSignals([&main](int) { main.butExit_Click(); });
    main.Show();
    sys::releaseEndSignals();

    // Only the end-to-end test sets this.
    if (const char* script = std::getenv("DECKMORA_TEST_SCRIPT"); script && *script)
        startTestScript(script, windows);
    return app.exec();
}
