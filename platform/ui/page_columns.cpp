// A page whose columns wrap: given less width than its template, each band of
// the page that is too wide sets its second column under its first, and a
// pane too wide for the page scrolls sideways inside it.
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_internal.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>
#include <climits>

namespace lw::ui {

namespace {

bool IsPane(const QWidget* control)
{
    const auto* pane = qobject_cast<const QScrollArea*>(control);
    return pane != nullptr && pane->widget() != nullptr &&
           pane->widget()->property(kPaneInsideProperty).isValid();
}

bool IsFrame(const QWidget* control)
{
    return qobject_cast<const QGroupBox*>(control) != nullptr;
}

} // namespace

void Dialog::WrapSecondColumnAt(int splitDlu, int fromDlu)
{
    bands_.erase(std::remove_if(bands_.begin(), bands_.end(),
                                [fromDlu](const ColumnBand& band) { return band.top == fromDlu; }),
                 bands_.end());
    bands_.push_back({fromDlu, splitDlu});
    std::sort(bands_.begin(), bands_.end(),
              [](const ColumnBand& a, const ColumnBand& b) { return a.top < b.top; });
}

QSize Dialog::ArrangeColumns(int width)
{
    const QSize natural = DluToPixels(QRect(0, 0, template_.width, template_.height)).size();
    QRect all;
    for (const auto& [control, place] : built_) {
        all |= place;
    }
    // Controls end this far left of the page's right edge, as in the template.
    const int rightMargin = std::max(0, natural.width() - all.right() - 1);
    const int room = width - rightMargin;
    const int bar = client_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, client_);
    std::vector<QRect> placed;
    for (const auto& entry : built_) {
        placed.push_back(entry.second);
    }
    bool changed = false;
    int offset = 0; // how far the bands above moved the current one down
    for (std::size_t b = 0; b < bands_.size(); ++b) {
        const int top = DluToPixels(QRect(0, bands_[b].top, 0, 0)).y();
        const int below =
            b + 1 < bands_.size() ? DluToPixels(QRect(0, bands_[b + 1].top, 0, 0)).y() : INT_MAX;
        const int split = bands_[b].split > 0 ? DluToPixels(QRect(bands_[b].split, 0, 0, 0)).x() : INT_MAX;
        std::vector<std::size_t> members;
        QRect band;
        for (std::size_t i = 0; i < built_.size(); ++i) {
            const QRect& place = built_[i].second;
            if (place.y() >= top && place.y() < below) {
                members.push_back(i);
                band |= place;
                placed[i] = place.translated(0, offset);
            }
        }
        if (members.empty()) {
            continue;
        }
        const auto spans = [&](std::size_t i) {
            const QRect& place = built_[i].second;
            return IsFrame(built_[i].first) && place.left() < split && place.right() >= split;
        };
        if (band.right() >= room && split != INT_MAX) {
            QRect first;
            QRect second;
            for (const std::size_t i : members) {
                if (!spans(i)) {
                    (built_[i].second.x() >= split ? second : first) |= built_[i].second;
                }
            }
            if (!first.isNull() && !second.isNull()) {
                const QPoint shift(first.left() - second.left(),
                                   first.bottom() + 1 + first.top() - top - second.top());
                const QRect before = first | second;
                const QRect after = first | second.translated(shift);
                for (const std::size_t i : members) {
                    QRect& at = placed[i];
                    if (spans(i)) {
                        at.setRight(after.right() + built_[i].second.right() - before.right());
                        at.setBottom(at.bottom() + after.bottom() - before.bottom());
                    } else if (built_[i].second.x() >= split) {
                        at.translate(shift);
                    }
                }
                changed = true;
            }
        }
        for (const std::size_t pane : members) {
            const QRect wide = placed[pane];
            if (!IsPane(built_[pane].first) || wide.right() < room || wide.left() >= room - bar) {
                continue;
            }
            // The pane and the frames around it end at the page's edge.
            const auto around = [&](std::size_t i) {
                return i == pane || (IsFrame(built_[i].first) && placed[i].contains(wide));
            };
            int cut = 0;
            for (const std::size_t i : members) {
                if (around(i)) {
                    cut = std::max(cut, placed[i].right() - (room - 1));
                }
            }
            for (const std::size_t i : members) {
                if (around(i)) {
                    placed[i].setRight(placed[i].right() - cut);
                    placed[i].setBottom(placed[i].bottom() + bar);
                }
            }
            changed = true;
        }
        QRect now;
        for (const std::size_t i : members) {
            now |= placed[i];
        }
        offset += now.bottom() - (band.bottom() + offset);
    }
    QRect used;
    for (std::size_t i = 0; i < built_.size(); ++i) {
        if (built_[i].first) {
            built_[i].first->setGeometry(placed[i]);
        }
        used |= placed[i];
    }
    if (!changed) {
        return natural;
    }
    return {used.right() + 1 + rightMargin, used.bottom() + 1 + (natural.height() - all.bottom() - 1)};
}

QSize Dialog::ArrangeTexts(int width)
{
    const QSize natural = DluToPixels(QRect(0, 0, template_.width, template_.height)).size();
    // The page keeps its left margin on the right as well.
    int margin = natural.width();
    QRect all;
    for (const auto& [control, place] : built_) {
        margin = std::min(margin, place.x());
        all |= place;
    }
    std::vector<QRect> placed;
    for (const auto& entry : built_) {
        placed.push_back(entry.second);
    }
    const int room = width - margin;
    bool changed = false;
    for (const int id : widthTexts_) {
        auto* label = qobject_cast<QLabel*>(Control(id));
        const auto found = std::find_if(built_.begin(), built_.end(),
                                        [label](const auto& entry) { return entry.first == label; });
        if (label == nullptr || found == built_.end()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(found - built_.begin());
        QRect& at = placed[index];
        if (at.right() < room || at.left() >= room) {
            continue;
        }
        const int bottom = at.bottom();
        at.setRight(room - 1);
        at.setHeight(std::max(at.height(), label->heightForWidth(at.width())));
        const int growth = at.bottom() - bottom;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (i != index && placed[i].top() > bottom) {
                placed[i].translate(0, growth);
            }
        }
        changed = true;
    }
    QRect used;
    for (std::size_t i = 0; i < built_.size(); ++i) {
        if (built_[i].first) {
            built_[i].first->setGeometry(placed[i]);
        }
        used |= placed[i];
    }
    // What the template leaves empty at the right needs no scrolling to.
    const int height = changed ? used.bottom() + 1 + natural.height() - all.bottom() - 1 : natural.height();
    return {std::min(natural.width(), used.right() + 1 + margin), std::max(natural.height(), height)};
}

QSize Dialog::ArrangePage(int width)
{
    if (!bands_.empty()) {
        return ArrangeColumns(width);
    }
    if (!widthTexts_.empty()) {
        return ArrangeTexts(width);
    }
    return DluToPixels(QRect(0, 0, template_.width, template_.height)).size();
}

} // namespace lw::ui
