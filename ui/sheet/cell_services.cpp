/*
 * Keeps the installed cell services in one function-local static pointer, which CellServices reads
 * and InstallCellServices swaps, handing back the pointer it replaced.
 */
#include "ui/sheet/cell_services.h"

namespace {

cuiCellServices*& Installed()
{
    static cuiCellServices* services = nullptr;
    return services;
}

}  // namespace

cuiCellServices* CellServices() { return Installed(); }

cuiCellServices* InstallCellServices(cuiCellServices* services)
{
    cuiCellServices* previous = Installed();
    Installed() = services;
    return previous;
}
