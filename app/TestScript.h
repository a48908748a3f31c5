#pragma once
// A script of the windows' public operations for the end-to-end test, read from the file that
// DECKMORA_TEST_SCRIPT names. Without that variable nothing here runs. One command a line:
//
//   wait <ms>                 later lines run after this many milliseconds (the program keeps running)
//   load <deck> <path>        the deck's loadFile(path, true)
//   pitch <deck> <value>      the deck's pitch slider value
//   play <deck>               the deck's play/pause
//   trackdata <ms> <path>     stores a record for the track whose first cue-out point is ms
//   untick <path>             once a deck holds that track with its "Enable Cue Out Trigger"
//                             ticked (now or later; the script goes on meanwhile), unticks it
//   rows <path>               writes the playlist's paths, one a line, to the file
//   automix                   ticks the mixer's automatic-mixing box
//   effects <deck>            ticks the deck's four effect Apply boxes
//   underruns <path>          appends the underrun count of each open output device to the file
//   touch <path>              creates the file, empty (a sign for a script outside)
//   exit                      the main window's exit
//
// Unknown or malformed lines are skipped.
#include <string>

#include "app/WindowWiring.h"

// Starts the script of the named file on the program's windows once the event loop runs.
void startTestScript(const std::string& scriptPath, const ProgramWindows& windows);
