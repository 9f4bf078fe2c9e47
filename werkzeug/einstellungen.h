#pragma once

#include <string>

namespace werkzeug {

// The pool's settings in tippspiel.toml, the standard value where the file has none.
struct Settings {
    std::string printer;  // the print queue, "standard" for the system's default, empty for none
    long long time_limit = 300;
    // How a digit typed on a goal or place field is taken: inserted into the value shown
    // ("einfuegen"), or as the start of a new value ("ersetzen").
    std::string entry = "einfuegen";
    // Where the league's results are fetched, and how long one answer may take.
    std::string league_address = "https://api.openligadb.de";
    long long league_time_limit = 20;
};

// The settings of tippspiel.toml in the working directory. A file that cannot count (faulty, not
// the user's own, writable by others) is one line on standard error, and the standard values
// hold.
Settings pool_settings();

}  // namespace werkzeug
