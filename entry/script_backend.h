// The headless back end over the session script named by --script, for the targets that run one.
#pragma once

#include <fstream>
#include <memory>

#include "device/backend.h"
#include "shell/command_line.h"

// The headless back end over the script, read from `file` (or standard input for "-"), which
// must outlive it. A regular script file is checked whole before the start; standard input and
// pipes are read line by line as the program runs. nullptr, after a line on stderr, for a script
// that cannot be read or has a bad line.
std::unique_ptr<device::Backend> MakeScriptBackend(const Options& options, std::ifstream& file);
