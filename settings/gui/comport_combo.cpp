#include "settings/gui/comport_combo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/comports.h"

namespace {

// Draws an item with its port text; the item's own text (the number) is what
// the box takes when the item is picked.
class PortItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant text = index.data(kComPortTextRole);
        if (text.isValid())
            option->text = text.toString();
    }
};

}  // namespace

void RefreshComPortCombo(QComboBox* combo)
{
    const QString text = combo->currentText();
    combo->clear();
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (const platform::ComPortEntry& port : platform::ListComPorts()) {
        const QString shown = QFile::decodeName(platform::ComPortDisplayText(port).c_str());
        combo->addItem(QString::number(port.number));
        combo->setItemData(combo->count() - 1, shown, kComPortTextRole);
        widest = std::max(widest, metrics.horizontalAdvance(shown));
    }
    if (!dynamic_cast<PortItemDelegate*>(combo->itemDelegate()))
        combo->setItemDelegate(new PortItemDelegate(combo));
    // The list is as wide as its longest entry, also under a narrow box.
    combo->view()->setMinimumWidth(widest + 3 * metrics.averageCharWidth());
    combo->setCurrentText(text);
}
