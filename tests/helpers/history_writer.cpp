// Records snapshots into a history file without end, for the test that kills a process in the
// middle of one: history_writer FILE. Snapshot n is labelled "Stand n" and is first written with
// version 1, then corrected once under the same label with version 2; every line of a snapshot
// carries its version (a value as the version, points as n * 100 + version), so a half-written
// one shows. After each commit it prints "n version".
#include <iostream>
#include <string>

#include "history/history.h"
#include "runtime/run_time_error.h"

namespace {

history::Snapshot snapshot(int n, int version) {
    history::Snapshot s;
    s.label = "Stand " + std::to_string(n);
    s.taken = history::now_utc();
    for (int v = 1; v <= 66; ++v) {
        s.values.push_back({"Spieler " + std::to_string(v), version});
    }
    for (int t = 1; t <= 20; ++t) {
        s.standings.push_back({"Tipper " + std::to_string(t), n * 100 + version, t});
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: history_writer FILE\n";
        return 2;
    }
    try {
        history::History history(argv[1]);
        for (int n = static_cast<int>(history.snapshots().size()) + 1;; ++n) {
            for (int version = 1; version <= 2; ++version) {
                history.record(snapshot(n, version));
                std::cout << n << " " << version << std::endl;
            }
        }
    } catch (const platform::RunTimeError& error) {
        std::cerr << error.report() << "\n";
        return error.number();
    }
}
