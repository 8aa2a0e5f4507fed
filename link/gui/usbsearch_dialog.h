#pragma once
// The USB port search dialog: a list of the matching devices, Search and OK.
// Install one cuiUsbSearchUi at start-up (cuiUsbComSrch::SetSearchUi).
#include "link/usbsearch.h"

class cuiUsbSearchUi : public cmcUsbSearchUi {
public:
    void RunSearchDialog(cuiUsbComSrch& search, QWidget* owner) override;
};
