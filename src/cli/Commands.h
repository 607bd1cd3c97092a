#pragma once
// The commands of tarvik-cli, each given its parsed command line.

#include "cli/CliArgs.h"
#include "cli/CliGame.h"

namespace tarvik::cli {

// The options each command accepts (besides --help).
QList<OptionRule> ShowOptions();
QList<OptionRule> SetOptions();
QList<OptionRule> PrestigeOptions();
QList<OptionRule> MaxOptions();
QList<OptionRule> RestoreOptions();

void ShowCommand(const Console& console, const ParsedArgs& args);
void SetCommand(const Console& console, const ParsedArgs& args);
void PrestigeCommand(const Console& console, const ParsedArgs& args);
void MaxCommand(const Console& console, const ParsedArgs& args);
void RestoreCommand(const Console& console, const ParsedArgs& args);

} // namespace tarvik::cli
