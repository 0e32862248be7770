#pragma once

namespace orvane {

// Runs the desktop shell until it quits; returns the process exit status.
int run_shell(int argc, char** argv);

} // namespace orvane
