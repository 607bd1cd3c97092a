// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of tarvik-cli, each given its parsed command line.

#include "cli/CliArgs.h"
#include "cli/CliGame.h"

namespace tarvik::cli {

// The options each command accepts (besides --help).
// --dry-run, --json and --no-backup, which every writing command takes.
QList<OptionRule> WriteOptions();
QList<OptionRule> ShowOptions();
QList<OptionRule> SetOptions();
QList<OptionRule> PrestigeOptions();
QList<OptionRule> MaxOptions();
QList<OptionRule> ApplyOptions();
QList<OptionRule> RestoreOptions();
QList<OptionRule> ExportOptions();
QList<OptionRule> ImportOptions();
QList<OptionRule> BatchOptions();
QList<OptionRule> CheckOptions();
QList<OptionRule> DiffOptions();

// After "unknown field": the nearest field name, or the list of them.
QString FieldHint(const QString& name);

// The help's lines of the settable fields with their limits (set), and of
// the Max values the command line overrides (max), from the field table.
QString SetFieldHelp();
QString MaxValueHelp();

void ShowCommand(const Console& console, const ParsedArgs& args);
void SetCommand(const Console& console, const ParsedArgs& args);
void PrestigeCommand(const Console& console, const ParsedArgs& args);
void MaxCommand(const Console& console, const ParsedArgs& args);
void ApplyCommand(const Console& console, const ParsedArgs& args);
void RestoreCommand(const Console& console, const ParsedArgs& args);
// The help of export, import and batch; empty for another command.
QString TableCommandHelp(const QString& command, const QString& writeOptions, const QString& saving);
void ExportCommand(const Console& console, const ParsedArgs& args);
void ImportCommand(const Console& console, const ParsedArgs& args);
void BatchCommand(const Console& console, const ParsedArgs& args);
// These two return their exit code: 0 clean (same), 1 findings (differences).
int CheckCommand(const Console& console, const ParsedArgs& args);
int DiffCommand(const Console& console, const ParsedArgs& args);

} // namespace tarvik::cli
