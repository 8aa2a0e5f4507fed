#pragma once
// A printer that prints to a PDF file at 600 dpi on A4 paper (whole points
// in a PDF: 4958 x 7017 pixels), with no margins of its own. Header only:
// the test programs that print link the print support.
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace testsupport {

constexpr int kPdfDpi = 600;

inline void UsePdfPrinter(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(kPdfDpi);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace testsupport
