#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace werkzeug::league {

// An answer that did not come: the message, in German, names the address and why.
class FetchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The body of a GET of address: over https with the certificate verified (plain http only to
// this machine), within seconds in all, at most largest bytes, following at most three
// redirects, a status of 200.
std::string fetch(const std::string& address, long long seconds, std::size_t largest);

}  // namespace werkzeug::league
