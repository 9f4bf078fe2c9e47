#pragma once

#include <string>
#include <vector>

#include "common/pool.h"

// The subcommands of the tool, one file each. Each gets the pool it works on, its directory
// the working directory, and the words after the pool's name; it returns the exit status.
namespace werkzeug {

using Arguments = std::vector<std::string>;

// The directory the tool was called in, open since before it changed into the pool's (-C DIR):
// relative file names a subcommand is given are taken from there.
int called_in();

// The history's snapshots: listed, renamed, removed, changes undone.
int verlauf(const common::Pool& pool, const Arguments& arguments);
int tippschein(const common::Pool& pool, const Arguments& arguments);
int tipps(const common::Pool& pool, const Arguments& arguments);
int neue_saison(const common::Pool& pool, const Arguments& arguments);
// The pool's settings (tippspiel.toml) as lines KEY=VALUE, for the launcher.
int einstellungen(const common::Pool& pool, const Arguments& arguments);
// The goals or the table taken from the league's data, after a yes.
int ergebnisse(const common::Pool& pool, const Arguments& arguments);
// The next season file from the league's clubs and last season's scorers.
int saisondatei(const common::Pool& pool, const Arguments& arguments);
// neue-saison, with --liga LIGA --jahr JAHR then the next season file written from the league.
int neue_saison_from_league(const common::Pool& pool, const Arguments& arguments);

}  // namespace werkzeug
