#pragma once
// Reading printed PDF files with the poppler tools (Debian package
// poppler-utils). A test that cannot find a tool fails naming the package.
#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace testsupport {

// The text of the PDF's pages (pages end with a form feed); "" when the tool
// is missing or fails (the test then has failed).
std::string PdfText(const QString& pdf);
// The number of pages: the form feeds of its text.
int PdfPageCount(const QString& pdf);
// A word of a printed page with its box, in points from the page's top left.
struct stPdfWord {
    int page;  // from 1
    std::string text;
    double left, top, right, bottom;
    double Height() const { return bottom - top; }
};
// The words of every page, in reading order; empty when the tool is missing
// or fails (the test then has failed).
std::vector<stPdfWord> PdfWords(const QString& pdf);
// Page `page` (from 1) rendered in grey at `dpi` without anti-aliasing; a
// null image when the tool is missing or fails.
QImage PdfPageImage(const QString& pdf, int page, int dpi);

}  // namespace testsupport
