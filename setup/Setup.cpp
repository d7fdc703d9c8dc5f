// The setup program's body: the application titled "Bix Dunhollow 2 Setup", the form,
// and the desktop's size for the display modes it offers.
#include <QApplication>
#include <QScreen>

#include "platform/graph/Present.h"
#include "setup/Main.h"

namespace {

void DesktopSize(int32_t* width, int32_t* height) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    *width = screen ? screen->size().width() : 1024;
    *height = screen ? screen->size().height() : 768;
}

const GraphPresenter kDesktop = {[](WindowHandle, const DisplayMode&) { return int32_t(GRAPH_ERROR_PRESENTER); },
                                 [](const uint8_t*, int32_t, const DisplayMode&) {}, [] {}, DesktopSize};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Bix Dunhollow 2 Setup"));
    GRAPH_SetPresenter(&kDesktop);
    TMainForm form;
    MainForm = &form;
    if (!form.FormCreate()) return 0;
    form.show();
    return app.exec();
}
