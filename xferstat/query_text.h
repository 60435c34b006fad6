#pragma once
// The query as one line of text, for the headings of the formats.

#include <string>

#include "xferstat/options.h"
#include "xferstat/selection.h"

// UTF-8, e.g. "Files uploaded by JOHN DOE or matching J*, named *.ZIP, in group 1".
std::string DescribeQuery(const Options& options, const Selection& selection);
