#pragma once
// Printing of a titled message: three empty lines, the heading, an empty
// line, then the body line by line, flowing over as many pages as it needs,
// each page with a "Page N" footer.

#include <QString>

class QPrinter;
class QWidget;

namespace lw {

// Lets the user choose a printer in the print dialog and prints
// messageHeading and messageDetail there; a cancelled choice prints nothing.
void PrintCurrentMessage(QWidget* parent);

// Prints on a printer already set up; returns the number of pages, 0 when
// the printer could not be started.
int PrintMessage(QPrinter& printer, const QString& heading, const QString& body);

// The same printout as a PDF file; false when the file cannot be written.
bool PrintMessageToPdf(const QString& path, const QString& heading, const QString& body);

} // namespace lw
