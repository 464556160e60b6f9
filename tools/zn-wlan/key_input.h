// Where a key comes from: standard input (--key -, asked for without echo on a terminal),
// a file (--key-file FILE) or the command line itself, where every user of the machine can
// read it in the process list.
#pragma once

#include <optional>
#include <string>

namespace znwlan_cli {

struct KeySource {
    std::optional<std::string> option;  // the value of --key: "-" or the key itself
    std::optional<std::string> file;    // --key-file
    bool given() const { return option || file; }
    bool onCommandLine() const { return option && *option != "-"; }
};

// The key, or none with error set. Only the first line of standard input or of the file
// is the key; a line end (LF or CR LF) is not part of it. `prompt` is shown when standard
// input is a terminal.
std::optional<std::string> ReadKey(const KeySource& source, const std::string& prompt, std::string* error);

}  // namespace znwlan_cli
