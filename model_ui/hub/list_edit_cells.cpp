/*
 * Fills the hub's list-edit and memory-group service slots with the model's functions; the case
 * table is not used.
 */
#include "model_ui/hub/list_edit_cells.h"

#include "model/list_edit.h"
#include "model/memory_group_commands.h"
#include "model_ui/hub/hub_links.h"

void RegisterListEditCommands(cmcCellCaseTable&, stHubServices& services)
{
    services.executeListEditCommand = &ExecuteListEditCommand;
    services.clearMemoryGroups = &ClearMemoryGroups;
    services.insertMemoryGroups = &InsertMemoryGroups;
    services.addMemGroupAtEnd = &AddMemGroupAtEnd;
}
