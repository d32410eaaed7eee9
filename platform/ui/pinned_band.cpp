#include "platform/ui/pinned_band.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <vector>

namespace lw::ui {

void PinTopWhileScrolling(Dialog& page, int bottomDlu)
{
    auto* area = qobject_cast<QScrollArea*>(page.Window());
    QWidget* client = area != nullptr ? area->widget() : nullptr;
    if (client == nullptr) {
        return;
    }
    const int bottom = page.DluToPixels(QRect(0, 0, 0, bottomDlu)).height();
    struct Pinned {
        QPointer<QWidget> widget;
        int top;
    };
    std::vector<Pinned> pinned;
    for (QObject* child : client->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && widget->geometry().bottom() < bottom) {
            pinned.push_back({widget, widget->y()});
        }
    }
    auto* band = new QWidget(client);
    band->setAutoFillBackground(true);
    band->setBackgroundRole(QPalette::Window);
    band->setGeometry(0, 0, client->width(), bottom);
    band->hide(); // unscrolled, the page shows as laid out
    band->raise();
    for (const Pinned& item : pinned) {
        item.widget->raise();
    }
    QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, band,
                     [band, client, bottom, pinned](int value) {
                         band->setGeometry(0, value, client->width(), bottom);
                         band->setVisible(value > 0);
                         for (const Pinned& item : pinned) {
                             if (item.widget != nullptr) {
                                 item.widget->move(item.widget->x(), item.top + value);
                             }
                         }
                     });
}

} // namespace lw::ui
