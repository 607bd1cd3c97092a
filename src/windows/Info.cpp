#include "windows/Info.h"

#include "gui/CommandGuard.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>

namespace tarvik {

// ---------------------------------------------------------------- TDozer

TDozer::TDozer(QObject* owner) : QObject(owner)
{
    Timer = new QTimer(this);
    // A coarse timer may fire a little early, and an early tick does not end
    // the doze: the next one would come a whole interval later.
    Timer->setTimerType(Qt::PreciseTimer);
    connect(Timer, &QTimer::timeout, this, &TDozer::TimerTick);
}

TDozer::~TDozer()
{
    delete Timer;
    Timer = nullptr;
}

void TDozer::SetDozeLength(quint16 Value)
{
    if (Value == FDozeLength)
        return;
    FDozeLength = Value;
    ClampInterval();
}

void TDozer::SetInterval(quint16 Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    ClampInterval();
}

void TDozer::ClampInterval()
{
    if (FInterval > FDozeLength && FDozeLength > 0)
        FInterval = FDozeLength;
}

void TDozer::Doze()
{
    if (!Timer)
        return;
    // Nothing would ever tick: the doze has ended as soon as it began.
    if (FDozeLength == 0 && FInterval == 0) {
        WokenUp = true;
        emit OnWakeUp(this);
        return;
    }
    Timer->setInterval(FInterval != 0 ? FInterval : FDozeLength);
    StartTick.start();
    // Without a running timer (no event dispatcher in this thread, or the
    // window system refused one) no tick would ever end the doze.
    if (!QAbstractEventDispatcher::instance())
        throw AppError(QStringLiteral("Not enough timers available"));
    Timer->start();
    if (!Timer->isActive() || Timer->timerId() <= 0) {
        Timer->stop();
        throw AppError(QStringLiteral("Not enough timers available"));
    }
    WokenUp = false;
    Dozing = true;
    // Every round handles what is waiting and then sleeps until the next
    // event (the timer's tick at the latest), so paint events of every window
    // are handled and the processor is idle in between.
    while (!WokenUp)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    Dozing = false;
    emit OnWakeUp(this);
}

void TDozer::TimerTick()
{
    emit OnTimer(this);
    if (StartTick.isValid() && StartTick.elapsed() >= qint64(FDozeLength)) {
        WokenUp = true;
        Timer->stop();
    }
}

// ---------------------------------------------------------------- InfoLabel

InfoLabel::InfoLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void InfoLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The notice takes no input, so it never looks disabled, not even as the
    // child of a window that is disabled while it saves.
    painter.setPen(palette().color(QPalette::Active, foregroundRole()));
    painter.setFont(font());

    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // A carriage return (alone or before a line feed) starts a new line.
    QString text = this->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    const qreal width = contentsRect().width();
    qreal y = contentsRect().top();
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font(), this);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(contentsRect().left(), 0));
        if (paragraph.isEmpty())
            y += QFontMetricsF(font(), this).height();
    }
}

// ---------------------------------------------------------------- InfoPanel

InfoPanel::InfoPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Button, pal.color(QPalette::Active, QPalette::Button));
    setPalette(pal);
    // Border and both bevels take three pixels on each side.
    setContentsMargins(3, 3, 3, 3);
}

void InfoPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    QRect r = rect();
    auto bevel = [&](const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    };
    bevel(Qt::black, Qt::black);                               // single-line border
    const QColor light = pal.color(QPalette::Active, QPalette::Light);
    const QColor dark = pal.color(QPalette::Active, QPalette::Dark);
    bevel(light, dark);  // raised outer bevel
    bevel(dark, light);  // lowered inner bevel
}

// ---------------------------------------------------------------- TInfoForm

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

    // "MS Sans Serif" is rarely installed; a font substituted for it by
    // fontconfig is much wider, so the narrow sans of the metric twins comes
    // next.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setPixelSize(12);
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
    if (QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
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
