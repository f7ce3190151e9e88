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
    int workers = 0;                      // for recognition; 0 is one for each processor
    bool anyLineCount = false;            // also look for tablature and percussion staves
    std::filesystem::path findingsFolder; // receives each page with the findings drawn over it, and a list of them
    std::vector<std::string> stages;      // whose findings are wanted; all when empty
};

// Prints messages on standard error and answers every question with "go on".
class CProbePrompts : public CSilentPrompts {
public:
    void ShowMessage(Severity severity, const std::string& text) override;
    bool Ask(const TQuestion& question) override;
};

CStatus RunProbe(const TProbeRequest& request);

} // namespace notavio
