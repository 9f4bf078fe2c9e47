#pragma once

#include <ostream>
#include <string>

// What makes a directory a pool: its folders, the style sheet and the placeholder page, and the
// season files it starts with.
namespace werkzeug {

// Makes directory a pool where it is not one yet, never overwriting what is there: directory is
// made only where its parent is; then D/HTML/ and the files of a new pool, taken from
// templates_root (the checkout or the installation the launcher belongs to: its web/ and
// seasons/, else its share/tippspiel/templates/), else from the package's. The working directory
// is then the pool's. Writes to said the lines for the organiser about a new pool (not yet broken
// for the terminal), to errors what went wrong; 0, or 1 when there is no pool to work in.
//   tippspiel-werkzeug einrichten VERZEICHNIS VORLAGEN
int set_up_pool(const std::string& directory, const std::string& templates_root, std::ostream& said,
                std::ostream& errors);

}  // namespace werkzeug
