#pragma once
class QComboBox;

// Replaces the box's items by the numbers of the serial ports present now,
// ascending, keeping the text typed in it.
void RefreshComPortCombo(QComboBox* combo);
