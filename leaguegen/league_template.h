// The league template teamdata.txt: the frame that leaguegen fills with new players.
#pragma once

#include <string>

#include "playercore/records.h"

/// What the console shows while the template is read: every item as read, in file order, nearly
/// in the roster layout (modifiers without a plus sign).
std::string templateEcho(const League& league);

/// Reads teamdata.txt into `league` and echoes it to the console. A missing template, or one the
/// roster reader refuses (it names the line and what belongs there), is a FatalError raised
/// before anything is echoed.
void readLeagueTemplate(League& league);
