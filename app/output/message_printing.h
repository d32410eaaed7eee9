#pragma once
// Printing of a titled message (messageHeading and messageDetail of the
// message boxes) through the output devices, as report kind 9. The Print of
// the message preview reaches it once the program has installed it.

#include <QString>

class QPrinter;
class QWidget;

namespace lw {

// Prints messageHeading and messageDetail on the printer the user chooses in
// the print dialog (report kind 9 on the printer device); a cancelled choice
// prints nothing. The window is not used: the print dialog has no owner.
void PrintCurrentMessage(QWidget* window = nullptr);

// The same printout on a printer already set up; returns the number of pages
// printed, 0 when none could be.
int PrintMessage(QPrinter& printer, const QString& heading, const QString& body);

// The same printout as a PDF file whose printable area is the whole sheet;
// returns the number of pages, 0 when the file could not be written.
int PrintMessageToPdf(const QString& path, const QString& heading, const QString& body);

// Makes PrintCurrentMessage what the Print of the message preview does.
void InstallMessagePrinting();

} // namespace lw
