// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the editor's start: the least a Qt Widgets program does
// to put a main window of about the editor's weight on the screen: a menu bar
// with a File menu, a list and a line edit, at the editor's size, captioned
// "Bare Window".

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Window"));

    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QAction* open = file->addAction(QStringLiteral("&Open"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* save = file->addAction(QStringLiteral("&Save"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    QObject::connect(file->addAction(QStringLiteral("&Exit")), &QAction::triggered, &window,
                     &QMainWindow::close);

    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QListWidget(central));
    layout->addWidget(new QLineEdit(central));
    window.setCentralWidget(central);

    window.resize(522, 445);
    window.show();
    return app.exec();
}
