#include "app/output/message_printing.h"

#include "app/common/text_preview.h"
#include "app/output/output_device.h"
#include "app/output/prt_report.h"
#include "app/state/app_globals.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>

namespace lw {

void PrintCurrentMessage(QWidget* /*window*/)
{
    currentReportKind = kKindMessage;
    createOutputDevice(kDevicePrinter);
}

int PrintMessage(QPrinter& printer, const QString& heading, const QString& body)
{
    currentReportKind = kKindMessage;
    PrtReport report;
    if (!report.BeginOnPrinter(printer)) {
        return 0;
    }
    report.PrintTitledMessage(heading, body);
    report.End();
    return report.FooterPages();
}

int PrintMessageToPdf(const QString& path, const QString& heading, const QString& body)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFullPage(true);
    const int pages = PrintMessage(printer, heading, body);
    return QFileInfo::exists(path) ? pages : 0;
}

void InstallMessagePrinting()
{
    SetMessagePrinter(PrintCurrentMessage);
}

} // namespace lw
