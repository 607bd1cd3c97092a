#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvik Editor"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tarvik Editor"));
    window.resize(522, 445);
    window.show();
    return app.exec();
}
