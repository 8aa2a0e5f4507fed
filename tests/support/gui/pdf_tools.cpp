/*
 * Wraps the pdftotext and pdftoppm command-line tools. Each public function runs one tool through
 * RunTool, then parses its standard output or the file it wrote. Text and page counts come from
 * the layout text, word boxes from the bounding-box HTML, and page images from a grey PGM written
 * to a temporary directory. When a tool fails, the test is marked failed and an empty result comes
 * back, so callers need no error path of their own.
 */
#include "support/gui/pdf_tools.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace testsupport {

namespace {

// Runs a poppler tool; false (and a failure naming the package) when it is
// missing or does not succeed.
bool RunTool(const char* tool, const QStringList& arguments, QByteArray* out = nullptr)
{
    // findExecutable searches PATH; an empty result means the tool is not installed.
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty()) {
        ADD_FAILURE() << tool << " was not found: install the Debian package poppler-utils";
        return false;
    }
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 s. A timeout, a crash or a nonzero exit all count as failure, and the tool's
    // stderr goes into the failure message.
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
    // "-" as the output file sends the text to standard output; -layout keeps the printed column
    // positions in the text.
    if (!RunTool("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &text))
        return {};
    return text.toStdString();
}

int PdfPageCount(const QString& pdf)
{
    const std::string text = PdfText(pdf);
    // A three-page PDF gives three form feeds; a failed tool gives an empty text and so 0.
    return static_cast<int>(std::count(text.begin(), text.end(), '\f'));
}

std::vector<stPdfWord> PdfWords(const QString& pdf)
{
    QByteArray html;
    // -bbox writes HTML with one word element per word, carrying its box in points.
    if (!RunTool("pdftotext", {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, &html))
        return {};
    // The alternation matches either a page start or a whole word element, so one global scan
    // meets both in document order and the page counter is current for each word.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<stPdfWord> words;
    int page = 0;
    for (const QRegularExpressionMatch& m : tag.globalMatch(QString::fromUtf8(html))) {
        // The first "<page" raises the counter to 1, so words on the first page get page 1.
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // &amp; is undone last, so an escaped "&amp;lt;" ends as "&lt;" and not "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // Captures 1 to 4 are xMin, yMin, xMax and yMax, in the order of left, top, right and
        // bottom.
        words.push_back({page, text.toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

QImage PdfPageImage(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    // With -singlefile and -gray, pdftoppm writes root.pgm with no page-number suffix.
    const QString root = dir.filePath(QStringLiteral("page"));
    const QString number = QString::number(page);
    // -f and -l both name the same page, so only that page is rendered; anti-aliasing is off for
    // text and vectors, so edges get no blended grey pixels.
    if (!RunTool("pdftoppm", {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                              QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                              QStringLiteral("no"), QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                              QStringLiteral("-singlefile"), pdf, root}))
        return {};
    // A page at printer resolution is larger than images are allowed by default.
    const int limit = QImageReader::allocationLimit();
    // 0 lifts the limit for this one load only; the previous value is restored right after.
    QImageReader::setAllocationLimit(0);
    // Loading a missing or unreadable file gives a null image.
    QImage image(root + QStringLiteral(".pgm"));
    QImageReader::setAllocationLimit(limit);
    return image;
}

}  // namespace testsupport
