#include "windows/InfoForm.h"

#include "gui/DialogLook.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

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
    Label1->setText(QStringLiteral("Wait..."));

    FileLabel = new InfoLabel(Panel1);
    FileLabel->setObjectName(QStringLiteral("FileLabel"));
    FileLabel->setFont(bold);
    FileLabel->setGeometry(3, 44, 260, 48);
    QPalette black = FileLabel->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    FileLabel->setPalette(black);
    FileLabel->setText(QStringLiteral("FileLabel"));

    Dozer1 = new TDozer(this);
    Dozer1->setObjectName(QStringLiteral("Dozer1"));
    Dozer1->SetDozeLength(3000);
}

TInfoForm::~TInfoForm() = default;

void TInfoForm::ShowInfo(const QString& Title, const QString& Text, quint16 Duration)
{
    Label1->setText(Title);
    FileLabel->setText(Text);
    Dozer1->SetDozeLength(Duration);
    if (isVisible())
        repaint();
    form::centreOnScreen(this, parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen());
    show();
    raise();
    Dozer1->Doze();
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
