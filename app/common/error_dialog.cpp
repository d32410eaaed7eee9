#include "app/common/error_dialog.h"

#include "app/common/program_icons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QStyledItemDelegate>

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
            {kErrorListHeading, ControlKind::Static, "", 204, 51, 258, 10},
            {kErrorList, ControlKind::ListBox, "", 17, 63, 493, 139,
             style::kNoSelection | style::kVScroll | style::kBorder},
        },
        window_style::kSysMenu | window_style::kSizing,
    };
    return layout;
}

// Sizes each message of the error list to the list's width with its text
// wrapped at word breaks, so that a long message (the advice after a name
// the filing cannot take) is read whole, never cut at the right edge; the
// list scrolls when the messages are more than it shows.
class WrappedMessages : public QStyledItemDelegate {
public:
    explicit WrappedMessages(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem wrapped = option;
        initStyleOption(&wrapped, index);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        wrapped.rect = QRect(0, 0, list_->viewport()->width(), 1);
        const QStyle* style = list_->style() != nullptr ? list_->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &wrapped, QSize(), list_);
    }

private:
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
    if (!noteHeading_.isEmpty()) {
        SetCaption(noteCaption_);
        SetText(kErrorListHeading, noteHeading_);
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
    return true;
}

void FormErrorDialog::ShowAsNote(const QString& caption, const QString& heading)
{
    noteCaption_ = caption;
    noteHeading_ = heading;
}

void FormErrorDialog::OnCancel()
{
    resultCode = 0;
    EndDialog(kErrorListEnded);
}

ErrorDialog errorDialog;

} // namespace lw
