// SPDX-License-Identifier: GPL-3.0-or-later
// The options every command of the package answers alike, before anything else.
#pragma once

#include <optional>
#include <string>

// When an argument is --help (or -h), prints usage and a line ending on the
// output stream; when it is --version, "<command> (Velmora) <version>", the
// package's version. Either way returns the exit status 0; the first such
// argument decides. Nothing, when no argument asks for either.
std::optional<int> AnswerStandardOption(int argc, char** argv, const char* command, const std::string& usage);
