#include "werkzeug/publishing.h"

#include "files/files.h"

namespace werkzeug {

void mark_for_publishing(const common::Pool& /*pool*/) {
    // The launcher's mark of a publishing still to do, in the pool's directory.
    platform::replace_file("veroeffentlichen.ausstehend", "Seiten neu geschrieben\n");
}

}  // namespace werkzeug
