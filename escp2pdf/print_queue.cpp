#include "escp2pdf/print_queue.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "escp2pdf/messages.h"

namespace escp2pdf {

bool hand_to_print_queue(const std::string& pdf, const std::string& queue) {
    std::vector<std::string> arguments{"lp"};
    if (!queue.empty()) {
        arguments.insert(arguments.end(), {"-d", queue});
    }
    // lp knows no "--": a name that looks like an option is made one that does not.
    arguments.push_back(pdf.starts_with("-") ? "./" + pdf : pdf);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, "lp", nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        report(pdf + ": nicht gedruckt: lp lässt sich nicht starten: " + describe_error(spawned));
        return false;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            report(pdf + ": nicht gedruckt: " + describe_error(errno));
            return false;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return true;
    }
    report(pdf + ": nicht gedruckt: lp endete mit " +
           (WIFEXITED(status) ? "Status " + std::to_string(WEXITSTATUS(status))
                              : "Signal " + std::to_string(WTERMSIG(status))));
    return false;
}

}  // namespace escp2pdf
