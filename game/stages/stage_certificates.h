// The stage certificates (game/stages/solutions.txt) as the program carries them: one line per
// stage, its number and its steps (U, R, D, L). The build writes the definition from that file,
// so the program's pars always follow the stage set it was built with.
#pragma once

extern const char kStageCertificates[];
