// The help of the CSV commands tells a user who edits the file in a
// spreadsheet what it does to texts that look like numbers, and how to keep
// them, in both languages.
#include <gtest/gtest.h>

#include <QFile>

namespace {

TEST(CsvHelp, TheCsvSectionLeadsToWhatASpreadsheetDoesToTextsThatLookLikeNumbers)
{
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        QFile file(QStringLiteral(":/help/%1/files.htm").arg(QLatin1String(language)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        const qsizetype csv = page.indexOf(QStringLiteral("name=\"csv\""));
        const qsizetype section = page.indexOf(QStringLiteral("name=\"spreadsheet\""));
        const qsizetype next = page.indexOf(QStringLiteral("<a name="), section + 1);
        ASSERT_GE(csv, 0);
        ASSERT_GT(section, csv);
        EXPECT_TRUE(page.mid(csv, section - csv).contains(QStringLiteral("href=\"files.htm#spreadsheet\"")));
        const QString text = page.mid(section, next - section);
        for (const char* example : {"0001", "1E5", "+5", "=1+1", "2E5"})
            EXPECT_TRUE(text.contains(QLatin1String(example))) << example;
    }
}

}  // namespace
