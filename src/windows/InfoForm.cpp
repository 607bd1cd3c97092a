// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/InfoForm.h"

#include "gui/DialogLook.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <utility>

namespace tarvik {

TInfoForm::TInfoForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("InfoForm"));
    // The window never takes input; showing it must not take the focus from
    // the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(266, 95);

    const QFont font = form::dialogFont();
    setFont(font);

    Panel1 = new InfoPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 266, 95);

    QFont bold = font;
    bold.setBold(true);

    // Inside the panel's border: the title above, the detail at the bottom.
    Label1 = new InfoLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(bold);
    Label1->setGeometry(3, 3, 260, 41);
    Label1->setText(tr("Wait..."));

    FileLabel = new InfoLabel(Panel1);
    FileLabel->setObjectName(QStringLiteral("FileLabel"));
    FileLabel->setFont(bold);
    FileLabel->setGeometry(3, 44, 260, 48);
    QPalette black = FileLabel->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    FileLabel->setPalette(black);
    FileLabel->setText(QStringLiteral("FileLabel"));

    // The pointer is never the panel's or its labels': when the window
    // appears under it, the window itself takes the pointer (and swallows
    // clicks, as before), so hiding it does not ask the window system where
    // the pointer is in order to tell a label that the pointer left it.
    for (QWidget* part : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Label1),
                          static_cast<QWidget*>(FileLabel)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    Dozer1 = new TDozer(this);
    Dozer1->setObjectName(QStringLiteral("Dozer1"));
    Dozer1->SetDozeLength(3000);
}

TInfoForm::~TInfoForm() = default;

void TInfoForm::ShowInfo(const QString& Title, const QString& Text, quint16 Duration)
{
    ShowInfo(Title, Text, Duration, {});
}

void TInfoForm::ShowInfo(const QString& Title, const QString& Text, quint16 Duration,
                         const std::function<void()>& whileShown)
{
    Label1->setText(Title);
    FileLabel->setText(Text);
    // The text breaks its lines with carriage returns, which a screen reader
    // would read out raw: it hears line feeds instead.
    QString spoken = Text;
    spoken.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    spoken.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FileLabel->setAccessibleName(spoken.trimmed());
    // The window is named by its title, not by its class.
    setAccessibleName(Title);
    Dozer1->SetDozeLength(Duration);
    if (isVisible())
        repaint();
    form::centreOnScreen(this, parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen());
    whileShown_ = whileShown;
    whileShownError_ = nullptr;
    if (whileShown_) {
        // The window's own exposure tells when it has been painted: its
        // native window is made first, so that none of its events is missed.
        create();
        windowHandle()->installEventFilter(this);
    }
    show();
    raise();
    try {
        Dozer1->Doze();
    } catch (...) {
        whileShown_ = nullptr;
        throw;
    }
    runWhileShown();
    if (whileShownError_)
        std::rethrow_exception(std::exchange(whileShownError_, nullptr));
}

bool TInfoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        // The exposure is painted while this event is handled; the work
        // follows in the next round of the wait.
        QMetaObject::invokeMethod(this, &TInfoForm::runWhileShown, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void TInfoForm::runWhileShown()
{
    const std::function<void()> work = std::exchange(whileShown_, nullptr);
    if (!work)
        return;
    if (QWindow* window = windowHandle())
        window->removeEventFilter(this);
    // An error must not pass through the event loop that runs the work: it
    // is kept and thrown once the wait has ended.
    try {
        work();
    } catch (...) {
        whileShownError_ = std::current_exception();
    }
}

void TInfoForm::closeEvent(QCloseEvent* event)
{
    // The user cannot close the notice; its owner hides or deletes it.
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

} // namespace tarvik
