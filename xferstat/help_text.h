#pragma once
// The text of `xferstat --help`.

#include <string>

std::string HelpText();
