/*
 * Prints a line for each POST and download, then hands the call to the inner client. Masking
 * touches only the printed copy; the request goes out with its real values.
 */
#include "TracingHttpClient.h"

#include <cstdio>
#include <string_view>

namespace {
// Compares whole names, case included, so a further secret field has to be listed by its exact
// name.
bool isSecret(std::string_view name) {
    for (std::string_view s : {"key", "token", "code", "pass", "password", "sign", "receipt"})
        if (name == s) return true;
    return false;
}
} // namespace

std::string TracingHttpClient::masked(const std::string& body, bool fieldPIsSecret) {
    std::string out;
    size_t start = 0;
    // The <= admits an empty last field, which keeps a trailing '&'. "token=abc&x=1" comes out as
    // "token=***&x=1".
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string_view field(body.data() + start, end - start);
        size_t eq = field.find('=');
        if (!out.empty()) out += '&';
        const bool secret = eq != std::string_view::npos &&
                            (isSecret(field.substr(0, eq)) || (fieldPIsSecret && field.substr(0, eq) == "p"));
        if (secret) {
            out += field.substr(0, eq);
            out += "=***";
        } else {
            out += field;
        }
        start = end + 1;
    }
    return out;
}

uint64_t TracingHttpClient::post(const std::string& url, const std::string& body, int connectTimeoutSeconds,
                                 ResponseFn done) {
    // The hand-over password travels as "p" (elsewhere "p" is a profile text).
    constexpr std::string_view kSetPassword = "/media/set_change";
    // Matches the end of the URL, whatever the host. The size test comes first because the
    // unsigned subtraction would wrap for a shorter URL.
    const bool password =
        url.size() >= kSetPassword.size() &&
        url.compare(url.size() - kSetPassword.size(), kSetPassword.size(), kSetPassword) == 0;
    std::printf("http: POST %s %s\n", url.c_str(), masked(body, password).c_str());
    std::fflush(stdout);
    return inner_->post(url, body, connectTimeoutSeconds, std::move(done));
}

uint64_t TracingHttpClient::download(const std::string& url, const std::string& path, DownloadFn done) {
    std::printf("http: GET %s\n", url.c_str());
    std::fflush(stdout);
    return inner_->download(url, path, std::move(done));
}
