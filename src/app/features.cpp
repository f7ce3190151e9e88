#include "app/features.h"

#include "ui/framework/workspace.h"
#include "ui/framework/workspace_commands.h"
#include "ui/playback/playback_feature.h"
#include "ui/recognition/recognition_feature.h"
#include "ui/view/score_feature.h"

namespace notavio {

void AddFeatures(CWorkspace& workspace)
{
    AddWorkspaceCommands(workspace.Commands());
    AddScoreFeature(workspace);
    AddRecognitionFeature(workspace);
    AddPlaybackFeature(workspace);
}

} // namespace notavio
