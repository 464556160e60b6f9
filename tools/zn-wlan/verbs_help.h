// `zn-wlan help [VERB]`: the help of a verb, or of the program, as --help gives it.
#pragma once

#include "verb_table.h"

namespace znwlan_cli {

int HelpVerb(Invocation& run);

}  // namespace znwlan_cli
