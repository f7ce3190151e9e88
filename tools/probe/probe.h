// The probe drives the program's libraries without a window, for tests and measurements. It holds no logic of its
// own: formats.cpp only says which library function opens or writes which extension.

#pragma once

#include "base/progress.h"
#include "base/prompts.h"
#include "base/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace notavio {

struct TProbeRequest {
    std::vector<std::filesystem::path> inputs;
    std::vector<std::filesystem::path> outputs;
    int workers = 0; // for recognition; 0 is one for each processor
};

// Prints messages on standard error and answers every question with "go on".
class CProbePrompts : public CSilentPrompts {
public:
    void ShowMessage(Severity severity, const std::string& text) override;
};

CStatus RunProbe(const TProbeRequest& request);

} // namespace notavio
