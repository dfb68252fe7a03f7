// Prints each request as "http: POST URL BODY" before passing it on, with the signature, the
// session token, the account code and any password masked.
#pragma once
#include <memory>
#include <string>

#include "eng/HttpClient.h"

class TracingHttpClient : public eng::HttpClient {
  public:
    explicit TracingHttpClient(std::shared_ptr<eng::HttpClient> inner) : inner_(std::move(inner)) {}
    uint64_t post(const std::string& url, const std::string& body, int connectTimeoutSeconds,
                  ResponseFn done) override;
    uint64_t download(const std::string& url, const std::string& path, DownloadFn done) override;
    void deliver() override { inner_->deliver(); }
    size_t inFlight() const override { return inner_->inFlight(); }
    bool waitForIdle(double seconds) override { return inner_->waitForIdle(seconds); }
    // The form with the values of secret fields replaced by "***".
    // `fieldPIsSecret`: the form sets the hand-over password, whose field is "p".
    static std::string masked(const std::string& body, bool fieldPIsSecret = false);

  private:
    std::shared_ptr<eng::HttpClient> inner_;
};
