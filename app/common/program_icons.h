#pragma once
// The program's own pictures for icon controls and windows, drawn at the size
// asked for. Numbers are the icon resources the dialog templates name.

#include <QPixmap>
#include <QSize>

namespace lw {

inline constexpr int kIconProgram = 128;
inline constexpr int kIconInformation = 260;
inline constexpr int kIconError = 261;
inline constexpr int kIconQuestion = 270;
inline constexpr int kIconLogo = 271;
inline constexpr int kIconTick = 292;

// An empty pixmap for a number the program has no picture for.
QPixmap ProgramIcon(int resource, QSize size);

namespace ui {
class Dialog;
}

// Gives the dialog's window the program icon as its big and small icon.
void SetProgramWindowIcon(ui::Dialog& dialog);

// Makes the pictures available to the icon controls of every dialog.
void InstallProgramIcons();

} // namespace lw
