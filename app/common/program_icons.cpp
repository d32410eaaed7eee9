#include "app/common/program_icons.h"

#include "platform/ui/dialog.h"

#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace lw {

namespace {

const QColor kInformationBlue(0, 110, 200);
const QColor kErrorRed(200, 40, 30);
const QColor kTickGreen(30, 150, 60);
const QColor kLarchGreen(40, 100, 50);

// A disc with a white mark drawn by `mark` inside the unit square.
QPixmap Disc(QSize size, const QColor& color, const std::function<void(QPainter&, const QRectF&)>& mark)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(size.width(), size.height()) - 2.0;
    const QRectF disc((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(disc);
    mark(painter, disc);
    return picture;
}

QPixmap Information(QSize size)
{
    return Disc(size, kInformationBlue, [](QPainter& painter, const QRectF& disc) {
        const qreal unit = disc.width() / 10;
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(disc.center().x(), disc.top() + 2.6 * unit), unit * 0.8, unit * 0.8);
        painter.drawRoundedRect(
            QRectF(disc.center().x() - unit * 0.7, disc.top() + 4 * unit, unit * 1.4, 4.2 * unit), unit * 0.3,
            unit * 0.3);
    });
}

QPixmap Error(QSize size)
{
    return Disc(size, kErrorRed, [](QPainter& painter, const QRectF& disc) {
        const qreal inset = disc.width() * 0.3;
        painter.setPen(QPen(Qt::white, disc.width() / 9, Qt::SolidLine, Qt::RoundCap));
        const QRectF cross = disc.adjusted(inset, inset, -inset, -inset);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    });
}

QPixmap Question(QSize size)
{
    return Disc(size, kInformationBlue, [](QPainter& painter, const QRectF& disc) {
        QFont font = lw::ui::MakeFont(QStringLiteral("Arial"), 10, true);
        font.setPixelSize(static_cast<int>(disc.height() * 0.7));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(disc, Qt::AlignCenter, QStringLiteral("?"));
    });
}

QPixmap Tick(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    painter.setPen(QPen(kTickGreen, std::min(w, h) / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath mark;
    mark.moveTo(w * 0.15, h * 0.55);
    mark.lineTo(w * 0.4, h * 0.8);
    mark.lineTo(w * 0.85, h * 0.22);
    painter.drawPath(mark);
    return picture;
}

// A larch: a tall green triangle on a brown stem.
void DrawTree(QPainter& painter, const QRectF& box)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 80, 40));
    painter.drawRect(QRectF(box.center().x() - box.width() * 0.06, box.bottom() - box.height() * 0.2,
                            box.width() * 0.12, box.height() * 0.2));
    painter.setBrush(kLarchGreen);
    QPolygonF crown;
    crown << QPointF(box.center().x(), box.top()) << QPointF(box.right(), box.bottom() - box.height() * 0.18)
          << QPointF(box.left(), box.bottom() - box.height() * 0.18);
    painter.drawPolygon(crown);
}

QPixmap Program(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(235, 245, 235));
    painter.setPen(QPen(kLarchGreen, 1));
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    DrawTree(painter,
             QRectF(size.width() * 0.2, size.height() * 0.1, size.width() * 0.6, size.height() * 0.8));
    return picture;
}

// The product logo is wider than the icon control that holds it; it keeps its
// own size, as icon controls take their picture's size.
QPixmap Logo()
{
    const QString name = QStringLiteral("Larchwell 1095");
    QFont font = lw::ui::MakeFont(QStringLiteral("Arial"), 10, true);
    font.setPixelSize(22);
    const int textLeft = 40;
    const QSize size(textLeft + QFontMetrics(font).horizontalAdvance(name) + 4, 44);
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawTree(painter, QRectF(4, 2, 28, 40));
    painter.setFont(font);
    painter.setPen(kLarchGreen);
    painter.drawText(QRectF(textLeft, 0, size.width() - textLeft, size.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, name);
    return picture;
}

} // namespace

QPixmap ProgramIcon(int resource, QSize size)
{
    if (size.isEmpty()) {
        size = QSize(32, 32);
    }
    switch (resource) {
    case kIconProgram:
        return Program(size);
    case kIconInformation:
        return Information(size);
    case kIconError:
        return Error(size);
    case kIconQuestion:
        return Question(size);
    case kIconLogo:
        return Logo();
    case kIconTick:
        return Tick(size);
    default:
        return {};
    }
}

void SetProgramWindowIcon(ui::Dialog& dialog)
{
    if (dialog.HasWindow()) {
        dialog.Window()->setWindowIcon(QIcon(ProgramIcon(kIconProgram, QSize(32, 32))));
    }
}

void InstallProgramIcons()
{
    lw::ui::SetIconProvider(&ProgramIcon);
}

} // namespace lw
