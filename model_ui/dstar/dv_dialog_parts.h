#pragma once
// Pieces the D-STAR dialogs share: catalog texts as the screen shows them,
// the lists drawn as the radio's lists are (grey when disabled, the chosen
// row highlighted only while the list has the focus), and the placing of a
// dialog at a point or over its owner.
#include <QListWidget>
#include <QString>

#include <string>
#include <vector>

class QDialog;
class QLineEdit;

// Texts of the image and the catalog on the screen and back, in the code
// page of the program's environment (ui/menus/menu_common.h).
QString DvText(const std::string& bytes);
QString DvCatalogLine(const char* key, int line);
std::string DvBytes(const QString& text);

// A list of one line per item, drawn by the list rules above.
class cuiDvList : public QListWidget {
public:
    explicit cuiDvList(QWidget* parent);
    // The items and the chosen row, without reporting a change.
    void SetItems(const std::vector<std::string>& items, int current);
};

// A read-only display: grey ground, no tab stop.
void MakeDisplayEdit(QLineEdit* edit);
// At (x, y) kept inside the work area, or centred over the owner for -1, -1.
void PlaceDvDialog(QDialog* dialog, QWidget* owner, int x, int y);
