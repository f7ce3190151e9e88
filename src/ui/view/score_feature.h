// Scores as documents: their file type, and the commands that make, show and print them.

#pragma once

namespace notavio {

class CWorkspace;

void AddScoreFeature(CWorkspace& workspace);

// Offers to reopen the work that a program left when it ended abnormally.
void RecoverScores(CWorkspace& workspace);

} // namespace notavio
