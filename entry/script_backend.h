// The headless back end over the session script named by --script, for the targets that run one.
#pragma once

#include <istream>
#include <memory>

#include "device/backend.h"
#include "device/backends/replay.h"
#include "shell/command_line.h"

// The headless back end over the script (standard input for "-"). A regular script file is
// checked whole before the start; standard input and pipes are read line by line as the program
// runs. nullptr, after a line on stderr, for a script that cannot be read or has a bad line.
std::unique_ptr<device::Backend> MakeScriptBackend(const Options& options);

// The replay of the recording `in` holds, into the data folder --data-dir names (its mira.dat
// becomes the recorded one), in the recording's language. nullptr, after a line on stderr, for a
// recording that cannot be read or replayed here.
std::unique_ptr<device::ReplayBackend> MakeReplayBackend(std::istream& in, const Options& options);
