// The yardstick for the editor's start: the least a Qt Widgets program does
// to put a main window of the editor's size on the screen.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    window.resize(522, 445);
    window.show();
    return app.exec();
}
