// The list of everything that plugs into the main window.

#pragma once

namespace notavio {

class CWorkspace;

// Each feature adds its commands, menu entries and file types from its own files. An object that has to live as long
// as the window takes the workspace as its Qt parent.
void AddFeatures(CWorkspace& workspace);

} // namespace notavio
