#pragma once
#include <QtCore/qnamespace.h>

class QComboBox;

// Item role of the text the port list shows for an entry ("COM3  /dev/ttyUSB0").
constexpr int kComPortTextRole = Qt::UserRole + 1;

// Replaces the box's items by the numbers of the serial ports present now,
// ascending, keeping the text typed in it. The list shows each number as
// "COM<n>" with its device path; picking one puts the number in the box.
void RefreshComPortCombo(QComboBox* combo);
