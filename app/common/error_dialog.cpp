#include "app/common/error_dialog.h"

#include "app/common/program_icons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;
namespace window_style = lw::ui::window_style;

QString errorCaption;
QString errorText;
int errorYesNo = 0;
std::vector<QString> validationMessages;
int FormErrorEmployeesHeading[2] = {0, 0};
int FormErrorEmployersHeading[2] = {0, 0};

namespace {

// The layouts are built on first use: global dialogs of other files copy them
// while the program loads, before this file's own globals would exist.
const DialogTemplate& ErrorTemplate()
{
    static const DialogTemplate layout = {
        262,
        "Dialog",
        381,
        152,
        {
            {lw::ui::kNoId, ControlKind::Icon, "271", 97, 3, 20, 20},
            {lw::ui::IDOK, ControlKind::PushButton, "OK", 147, 114, 50, 14, style::kDefault},
            {kErrorText, ControlKind::Static, "", 21, 65, 336, 40},
            {lw::ui::IDCANCEL, ControlKind::PushButton, "No", 216, 114, 50, 14},
        },
    };
    return layout;
}

const DialogTemplate& ErrorListTemplate()
{
    static const DialogTemplate layout = {
        230,
        "Error",
        527,
        243,
        {
            {lw::ui::kNoId, ControlKind::Icon, "271", 178, 6, 20, 20},
            {kContinueAnyway, ControlKind::PushButton, "Continue Anyway", 186, 210, 78, 14, style::kDefault},
            {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 294, 210, 76, 14},
            // Centred over the list, so that a longer lead line (a note's)
            // stands in the middle as the short headings do.
            {kErrorListHeading, ControlKind::Static, "", 17, 51, 493, 10, style::kCenter},
            {kErrorList, ControlKind::ListBox, "", 17, 63, 493, 139,
             style::kNoSelection | style::kVScroll | style::kBorder},
        },
        window_style::kSysMenu | window_style::kSizing,
    };
    return layout;
}

// How far the further lines of a wrapped message stand in from its first
// word: as far as a message under a heading stands in from the heading.
constexpr const char* kHangingIndent = "    ";
// Blank above and below each message, in pixels.
constexpr int kMessageSpacing = 1;

// Lays out the text of `layout` `width` pixels wide as the list shows a
// message: wrapped at word breaks, every line after the first set in by the
// hanging indent beyond the message's first word. Gives the height.
qreal LayOutMessage(QTextLayout& layout, qreal width)
{
    // A line break inside a message breaks its line, as the list always did.
    QString text = layout.text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    const QFontMetricsF metrics(layout.font());
    qsizetype first = 0;
    while (first < text.size() && text.at(first).isSpace()) {
        ++first;
    }
    // A message indented past half the list wraps its rest under its middle.
    const qreal hang = std::min(metrics.horizontalAdvance(text.left(first)) +
                                    metrics.horizontalAdvance(QString::fromLatin1(kHangingIndent)),
                                width / 2);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        const qreal left = line.lineNumber() == 0 ? 0 : hang;
        line.setLineWidth(width - left);
        line.setPosition(QPointF(left, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// Sizes and draws each message of the error list at the list's width, its
// text wrapped with a hanging indent (LayOutMessage), so that a long message
// (the advice after a name the filing cannot take) is read whole, never cut
// at the right edge, and its rest is not taken for another message; the list
// scrolls when the messages are more than it shows.
class WrappedMessages : public QStyledItemDelegate {
public:
    explicit WrappedMessages(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        QTextLayout layout(item.text, item.font);
        const qreal height = LayOutMessage(layout, TextWidth());
        return {list_->viewport()->width(), static_cast<int>(std::ceil(height)) + 2 * kMessageSpacing};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QStyle* style = list_->style() != nullptr ? list_->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, list_);
        QTextLayout layout(text, item.font);
        LayOutMessage(layout, TextWidth());
        painter->save();
        painter->setPen(item.palette.color(QPalette::Text));
        layout.draw(painter, QPointF(option.rect.left() + TextMargin(), option.rect.top() + kMessageSpacing));
        painter->restore();
    }

private:
    // The blank left and right of a message's text, as the style gives an item.
    int TextMargin() const
    {
        const QStyle* style = list_->style() != nullptr ? list_->style() : QApplication::style();
        return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
    }

    qreal TextWidth() const { return std::max(1, list_->viewport()->width() - 2 * TextMargin()); }

    QListWidget* list_;
};

// The lone OK button, centred under the text.
constexpr QSize kOkOnlySize(80, 25);
constexpr int kOkOnlyTop = 190;

} // namespace

void setMessage(const void* /*ignored*/, const QString& caption, const QString& text, int yesNo)
{
    errorCaption = caption;
    errorText = text;
    errorYesNo = yesNo;
}

ErrorDialog::ErrorDialog() : Dialog(ErrorTemplate())
{
    InstallProgramIcons();
}

bool ErrorDialog::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    SetText(kErrorText, errorText);
    SetTextSelectable(kErrorText); // an address or a path in it can be copied
    SetCaption(errorCaption);
    if (errorYesNo != 0) {
        SetText(lw::ui::IDOK, QStringLiteral("Yes"));
        Show(lw::ui::IDCANCEL);
    } else {
        SetFocus(lw::ui::IDOK);
        Show(lw::ui::IDCANCEL, false);
        MoveControl(lw::ui::IDOK, QRect((ClientSize().width() - kOkOnlySize.width()) / 2, kOkOnlyTop,
                                        kOkOnlySize.width(), kOkOnlySize.height()));
    }
    // A longer text (a question with the address it asks about, a path) is
    // shown whole: the dialog grows with it, the buttons staying below it.
    GrowToText(kErrorText);
    return errorYesNo != 0;
}

QString ChangedByAnotherUserText(const char* kind, const QString& name)
{
    const QString record = QString::fromUtf8(kind) + QStringLiteral(" \"") + name + QStringLiteral("\"");
    return QStringLiteral("Another user saved the ") + record +
           QStringLiteral(" after you opened it, so your changes were not saved. They are still in the "
                          "editor.\n\nTo keep both, close the editor without saving, open the ") +
           QString::fromUtf8(kind) + QStringLiteral(" again and enter your changes there.");
}

void ReportChangedByAnotherUser(const char* kind, const QString& name)
{
    ReportRefusedSave(EditedSave::ChangedByAnotherUser, kind, name);
}

QString RefusedSaveText(EditedSave refusal, const char* kind, const QString& name)
{
    const QString what = QString::fromUtf8(kind);
    const QString record = what + QStringLiteral(" \"") + name + QStringLiteral("\"");
    switch (refusal) {
    case EditedSave::ChangedByAnotherUser:
        return ChangedByAnotherUserText(kind, name);
    case EditedSave::DeletedByAnotherUser:
        return QStringLiteral("Another user deleted the ") + record +
               QStringLiteral(" after you opened it, so your changes were not saved. They are still in the "
                              "editor.");
    case EditedSave::NotCompared:
        return QStringLiteral("The stored ") + record +
               QStringLiteral(
                   " could not be read when you opened it (the database was busy), so your changes "
                   "could not be checked against those of other users and were not saved. They are "
                   "still in the editor.\n\nTo keep them, close the editor without saving, open the ") +
               what + QStringLiteral(" again and enter your changes there.");
    case EditedSave::Saved:
    case EditedSave::NotSaved:
        break;
    }
    return {};
}

void ReportRefusedSave(EditedSave refusal, const char* kind, const QString& name)
{
    setMessage(nullptr, QStringLiteral("Error"), RefusedSaveText(refusal, kind, name), 0);
    errorDialog.DoModal();
}

FormErrorDialog::FormErrorDialog() : Dialog(ErrorListTemplate())
{
    InstallProgramIcons();
    OnCommand(kContinueAnyway, [this] {
        resultCode = 1;
        EndDialog(kErrorListEnded);
    });
}

bool FormErrorDialog::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    const char* heading = kGeneralErrorsHeading;
    if (FormErrorEmployeesHeading[0] == 1 || FormErrorEmployeesHeading[1] == 1) {
        heading = kEmployeesHeading;
    } else if (FormErrorEmployersHeading[0] == 1 || FormErrorEmployersHeading[1] == 1) {
        heading = kEmployersHeading;
    }
    if (heading != kGeneralErrorsHeading) {
        SetControlFont(kErrorListHeading, lw::ui::MakeFont(QStringLiteral("Arial"), 10));
    }
    if (asNote_) {
        SetCaption(QString::fromUtf8(kNamesFiledAsCaption));
        SetText(kErrorListHeading, QString::fromUtf8(kNamesFiledAsLead));
        asNote_ = false;
    } else {
        SetText(kErrorListHeading, QString::fromUtf8(heading));
    }
    if (auto* list = qobject_cast<QListWidget*>(Control(kErrorList));
        list != nullptr && dynamic_cast<WrappedMessages*>(list->itemDelegate()) == nullptr) {
        list->setWordWrap(true);
        list->setUniformItemSizes(false);
        list->setResizeMode(QListView::Adjust);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setItemDelegate(new WrappedMessages(list));
    }
    ResetContent(kErrorList);
    for (const QString& message : validationMessages) {
        AddString(kErrorList, message);
    }
    Enable(kContinueAnyway, !refuseContinue_);
    return true;
}

std::vector<ListedLine> ErrorListLines(const QString& message, const QFont& font, qreal width)
{
    QTextLayout layout(message, font);
    LayOutMessage(layout, width);
    std::vector<ListedLine> lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        int first = line.textStart();
        while (first < line.textStart() + line.textLength() && message.at(first).isSpace()) {
            ++first;
        }
        lines.push_back({line.cursorToX(first), message.mid(line.textStart(), line.textLength())});
    }
    return lines;
}

void FormErrorDialog::OnCancel()
{
    resultCode = 0;
    EndDialog(kErrorListEnded);
}

ErrorDialog errorDialog;

} // namespace lw
