/*
 * Gets the body of one address with libcurl, blocking until it is complete, or throws a
 * FetchError. fetch first lets local_http settle which scheme is allowed, then sets up a handle of
 * its own, and take gathers the bytes in a Body on fetch's stack. After the transfer the causes of
 * failure are told apart from the special to the general, and last the HTTP status is checked. The
 * handles and the header list are held by unique_ptr, so an exception frees them too.
 */
#include "werkzeug/league_fetch.h"

#include <curl/curl.h>

#include <array>
#include <memory>
#include <string_view>

namespace werkzeug::league {

namespace {

struct Body {
    std::string bytes;
    std::size_t largest = 0;
    bool too_large = false;
};

// libcurl calls this for each piece of the body. A return below length makes it give up the
// transfer, and too_large tells fetch why. Exactly largest bytes still pass.
std::size_t take(char* data, std::size_t size, std::size_t count, void* user) {
    auto& body = *static_cast<Body*>(user);
    const std::size_t length = size * count;
    if (body.bytes.size() + length > body.largest) {
        body.too_large = true;
        return 0;
    }
    body.bytes.append(data, length);
    return length;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Whether the address is plain http to this machine, which the tests serve.
bool local_http(const std::string& address) {
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    // Without flags, an address that has no scheme is an error and not completed by a guess.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
        throw FetchError(address + ": keine gültige Adresse");
    }
    char* scheme = nullptr;
    char* host = nullptr;
    const bool parts = curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                       curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK;
    // Copied first, since libcurl's strings are freed right after; curl_free also takes the null
    // pointer of a part that was not read.
    const std::string scheme_text = parts ? scheme : "";
    const std::string host_text = parts ? host : "";
    curl_free(scheme);
    curl_free(host);
    if (scheme_text == "https") {
        return false;
    }
    if (scheme_text == "http" &&
        (host_text == "127.0.0.1" || host_text == "localhost" || host_text == "[::1]")) {
        return true;
    }
    throw FetchError(address + ": nur https-Adressen (http nur zu diesem Rechner)");
}

// curl_easy_setopt takes variable arguments and reads a long for these options; the parameter type
// makes sure it gets one.
void set(CURL* easy, CURLoption option, long value) { curl_easy_setopt(easy, option, value); }

}  // namespace

// libcurl takes a time limit of 0 as no limit, so seconds should be above 0.
std::string fetch(const std::string& address, long long seconds, std::size_t largest) {
    // Runs once per process, at the first call; a failure is remembered and fails later calls too.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) {
        throw FetchError(address + ": das Netz ist nicht verfügbar");
    }
    const bool local = local_http(address);
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        throw FetchError(address + ": das Netz ist nicht verfügbar");
    }
    Body body;
    body.largest = largest;
    std::array<char, CURL_ERROR_SIZE> error{};
    const std::unique_ptr<curl_slist, ListDeleter> headers(
        curl_slist_append(nullptr, "Accept: application/json"));
    curl_easy_setopt(easy.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(easy.get(), CURLOPT_ERRORBUFFER, error.data());
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, take);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, local ? "http" : "https");
    // Redirects are bound to the scheme of the first address, so https is not led on to plain
    // http.
    curl_easy_setopt(easy.get(), CURLOPT_REDIR_PROTOCOLS_STR, local ? "http" : "https");
    curl_easy_setopt(easy.get(), CURLOPT_USERAGENT, "tippspiel");
    // Ends the transfer early when the server announces too large a length; take catches answers
    // that announce none.
    curl_easy_setopt(easy.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(largest));
    set(easy.get(), CURLOPT_FOLLOWLOCATION, 1L);
    set(easy.get(), CURLOPT_MAXREDIRS, 3L);
    set(easy.get(), CURLOPT_TIMEOUT, static_cast<long>(seconds));
    set(easy.get(), CURLOPT_NOSIGNAL, 1L);
    set(easy.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    set(easy.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    set(easy.get(), CURLOPT_NOPROGRESS, 1L);
    const CURLcode done = curl_easy_perform(easy.get());
    // This comes first because a stop by take shows up as a write error, which the general case
    // below would report without its cause.
    if (body.too_large || done == CURLE_FILESIZE_EXCEEDED) {
        throw FetchError(address + ": Antwort größer als " +
                         std::to_string(largest / (std::size_t{1024} * 1024)) +
                         " MiB, nicht gelesen");
    }
    if (done == CURLE_OPERATION_TIMEDOUT) {
        throw FetchError(address + ": keine vollständige Antwort in " + std::to_string(seconds) +
                         " s (ligadaten_zeitlimit in tippspiel.toml)");
    }
    if (done == CURLE_PEER_FAILED_VERIFICATION || done == CURLE_SSL_CACERT_BADFILE ||
        done == CURLE_SSL_CERTPROBLEM) {
        throw FetchError(address + ": Zertifikat des Servers nicht anerkannt (" +
                         std::string(error.data()) + ")");
    }
    if (done == CURLE_TOO_MANY_REDIRECTS) {
        throw FetchError(address + ": mehr als drei Weiterleitungen");
    }
    if (done == CURLE_PARTIAL_FILE || done == CURLE_GOT_NOTHING || done == CURLE_RECV_ERROR) {
        throw FetchError(address + ": die Verbindung brach mitten in der Antwort ab");
    }
    if (done == CURLE_COULDNT_RESOLVE_HOST || done == CURLE_COULDNT_RESOLVE_PROXY) {
        throw FetchError(address +
                         ": Rechner nicht gefunden (ohne Netz? ligadaten_adresse in "
                         "tippspiel.toml)");
    }
    if (done == CURLE_COULDNT_CONNECT) {
        throw FetchError(address + ": keine Verbindung zum Server");
    }
    if (done != CURLE_OK) {
        // The buffer stays empty when libcurl has no details to add.
        const std::string why = error[0] != '\0' ? error.data() : curl_easy_strerror(done);
        throw FetchError(address + ": nicht abrufbar (" + why + ")");
    }
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    // To libcurl an error page is a completed transfer, so a 404 arrives here with CURLE_OK.
    if (status != 200) {
        throw FetchError(address + ": der Server antwortet mit Status " + std::to_string(status));
    }
    // bytes is a member of body, so without the move it would be copied.
    return std::move(body.bytes);
}

}  // namespace werkzeug::league
