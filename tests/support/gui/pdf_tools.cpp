#include "support/gui/pdf_tools.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace testsupport {

namespace {

// Runs a poppler tool; false (and a failure naming the package) when it is
// missing or does not succeed.
bool RunTool(const char* tool, const QStringList& arguments, QByteArray* out = nullptr)
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty()) {
        ADD_FAILURE() << tool << " was not found: install the Debian package poppler-utils";
        return false;
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << tool << " failed on " << arguments.join(' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return false;
    }
    if (out)
        *out = process.readAllStandardOutput();
    return true;
}

}  // namespace

std::string PdfText(const QString& pdf)
{
    QByteArray text;
    if (!RunTool("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &text))
        return {};
    return text.toStdString();
}

int PdfPageCount(const QString& pdf)
{
    const std::string text = PdfText(pdf);
    return static_cast<int>(std::count(text.begin(), text.end(), '\f'));
}

QImage PdfPageImage(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("page"));
    const QString number = QString::number(page);
    if (!RunTool("pdftoppm", {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                              QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                              QStringLiteral("no"), QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                              QStringLiteral("-singlefile"), pdf, root}))
        return {};
    // A page at printer resolution is larger than images are allowed by default.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(0);
    QImage image(root + QStringLiteral(".pgm"));
    QImageReader::setAllocationLimit(limit);
    return image;
}

}  // namespace testsupport
