// The built-in help pages: every topic of the help-topic table has its page
// and place in both languages, every link between the pages resolves, and
// the contents page lists every page of the tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <set>
#include <string>

#include "base/textutil.h"
#include "catalog/gtex.h"
#include "support/gui/qapp.h"
#include "ui/help/help.h"

namespace {

// Index 0 is taken as the English folder and index 1 as the Japanese one.
const QStringList kFolders = {QStringLiteral(":/help/en"), QStringLiteral(":/help/ja")};

// A missing page and an empty one both read as an empty string, and callers treat either as
// absent.
QString ReadPage(const QString& folder, const QString& page)
{
    QFile file(QDir(folder).filePath(page));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whether "page#anchor" (or a page alone) exists in the folder.
bool Resolves(const QString& folder, const QString& target)
{
    // The target splits at its first '#': the page before it, the anchor after it.
    const qsizetype hash = target.indexOf('#');
    const QString page = hash < 0 ? target : target.left(hash);
    const QString html = ReadPage(folder, page);
    if (html.isEmpty())
        return false;
    // The anchor is found by a plain text search for name="anchor" anywhere in the page.
    return hash < 0 || html.contains(QStringLiteral("name=\"%1\"").arg(target.mid(hash + 1)));
}

// Every href value in page order, unfiltered, so any link on a page must be a page of the same
// folder.
QStringList Links(const QString& html)
{
    QStringList links;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (auto it = href.globalMatch(html); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

class HelpPages : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQApp(); }
    cuiHtmlHelp help_;
};

TEST_F(HelpPages, EveryTopicOfTheTableHasItsPlaceInBothLanguages)
{
    cmcGTex table;
    table.SetSource(BuiltinCatalog(CatalogTableId::HelpTopics));
    int topics = 0;
    for (int i = 0;; ++i) {
        // The loop stops only at a line that begins with '#'; field 1 of each tab-separated line
        // is the topic.
        const std::string line = table.GetLine("GI_AppItem_CellName_to_ContextID", i);
        if (!line.empty() && line[0] == '#')
            break;
        const std::string topic = GetFieldString(line, '\t', 1);
        ++topics;
        for (const QString& folder : kFolders) {
            const QString place = help_.ResolveTopic(folder, topic);
            // A topic must lead to an anchor within a page, not just a page.
            EXPECT_TRUE(place.contains('#')) << topic << " in " << folder.toStdString();
            EXPECT_TRUE(Resolves(folder, place)) << topic << " -> " << place.toStdString();
        }
    }
    // The count pins the table's size, so a topic added or dropped fails here.
    EXPECT_EQ(topics, 376);
}

TEST_F(HelpPages, EveryLinkBetweenThePagesResolvesAndBothLanguagesHaveTheSamePages)
{
    const QStringList en = QDir(kFolders[0]).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    const QStringList ja = QDir(kFolders[1]).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    EXPECT_GE(en.size(), 20);
    // Both lists are sorted by name, so equality means the same file names in each folder.
    EXPECT_EQ(en, ja);
    for (const QString& folder : kFolders)
        for (const QString& page : en)
            for (const QString& link : Links(ReadPage(folder, page)))
                EXPECT_TRUE(Resolves(folder, link))
                    << folder.toStdString() << "/" << page.toStdString() << ": " << link.toStdString();
}

TEST_F(HelpPages, TheContentsPageListsEveryPageOfTheTree)
{
    cmcGTex catalog;
    catalog.SetSource(BuiltinCatalog(CatalogTableId::English));
    std::set<std::string> sheets;
    for (int i = 0;; ++i) {
        const std::string line = catalog.GetLine("GI_Tree_Main_Body", i);
        if (!line.empty() && line[0] == '#')
            break;
        // The sheet name follows "CallSheet:", 10 characters long.
        const std::size_t at = line.find("CallSheet:");
        if (at == std::string::npos)
            continue;
        std::string call = line.substr(at + 10);
        // An optional bracketed prefix is dropped, so "CallSheet:[x]Foo,1)" gives "Foo" once cut
        // at the first ',' or ')'.
        if (!call.empty() && call[0] == '[')
            call = call.substr(call.find(']') + 1);
        sheets.insert(call.substr(0, call.find_first_of(",)")));
    }
    EXPECT_GE(sheets.size(), 25u);  // the tree was read
    for (const QString& folder : kFolders) {
        const QStringList links = Links(ReadPage(folder, QString::fromLatin1(help::kContentsPage)));
        for (const std::string& sheet : sheets) {
            const auto listed = std::find_if(links.begin(), links.end(), [&](const QString& link) {
                // A sheet counts as listed when some link ends with "#" and its name.
                return link.endsWith(QLatin1Char('#') + QString::fromStdString(sheet));
            });
            EXPECT_NE(listed, links.end()) << sheet << " in " << folder.toStdString();
        }
    }
}

}  // namespace
