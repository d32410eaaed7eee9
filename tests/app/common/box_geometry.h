#pragma once
// Whether an editor's boxes can be seen where a clerk looks for them: each box
// inside the width of the scroll area that holds it (reached by scrolling down
// at most), beside its label, and over no other box or label.

#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace lw::test {

// A box and the label that names it (null for a box that stands under
// another box's label, such as a typed province under the state list).
struct LabelledBox {
    const QLabel* label;
    const QWidget* box;
};

// The label of the scroll area's inside whose text is `text`; null when none.
inline const QLabel* LabelOf(const QScrollArea& area, const QString& text)
{
    for (const QLabel* label : area.widget()->findChildren<const QLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

// A widget's place in the scroll area's inside.
inline QRect PlaceIn(const QScrollArea& area, const QWidget* widget)
{
    return QRect(widget->mapTo(area.widget(), QPoint(0, 0)), widget->size());
}

inline void ExpectBoxesBesideTheirLabels(const QScrollArea& area, const std::vector<LabelledBox>& boxes)
{
    // No sideways scrolling: the inside is no wider than what shows of it.
    EXPECT_LE(area.widget()->width(), area.viewport()->width());
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    const QRect seen(0, 0, area.viewport()->width(), area.widget()->height());
    std::vector<QRect> taken;
    for (const LabelledBox& entry : boxes) {
        ASSERT_NE(entry.box, nullptr);
        const QRect box = PlaceIn(area, entry.box);
        const QString name = entry.label != nullptr ? entry.label->text() : entry.box->objectName();
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(seen.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x"
                                        << box.height() << " in " << seen.width() << "x" << seen.height();
        taken.push_back(box);
        if (entry.label == nullptr) {
            continue;
        }
        const QRect label = PlaceIn(area, entry.label);
        EXPECT_TRUE(seen.contains(label));
        // Beside: left of the box, on its line.
        EXPECT_LT(label.right(), box.left());
        EXPECT_LT(label.top(), box.bottom());
        EXPECT_GT(label.bottom(), box.top());
        EXPECT_LT(box.left() - label.right(), box.width() + label.width()) << "far from its label";
        taken.push_back(label);
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        for (std::size_t j = i + 1; j < taken.size(); ++j) {
            EXPECT_FALSE(taken[i].intersects(taken[j])) << "overlap " << i << " and " << j;
        }
    }
}

} // namespace lw::test
