#include "settings/gui/comport_combo.h"

#include <QComboBox>

#include <string>
#include <vector>

#include "settings/environ.h"

void RefreshComPortCombo(QComboBox* combo)
{
    const QString text = combo->currentText();
    combo->clear();
    std::vector<std::string> ports;
    FillComPortList(ports);
    for (const std::string& p : ports)
        combo->addItem(QString::fromStdString(p));
    combo->setCurrentText(text);
}
