#include "app/features.h"

#include "ui/framework/workspace.h"
#include "ui/framework/workspace_commands.h"

namespace notavio {

void AddFeatures(CWorkspace& workspace)
{
    AddWorkspaceCommands(workspace.Commands());
}

} // namespace notavio
