#pragma once

#include <string>

namespace engine {

// One GET request, shared between the caller and the client that runs it. Its state changes only
// inside the client's Poll (on the main thread, at the start of a frame) or by the caller's own
// Abort, so code that reads it during a frame sees one consistent picture.
//
// Dropping the last reference aborts the transfer; that is the normal way to release a request.
class WebRequest {
public:
    explicit WebRequest(std::string url);
    virtual ~WebRequest() = default;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    // Finished, with or without an error.
    bool isDone() const { return done_; }
    bool isError() const { return !error_.empty(); }
    // Empty unless the request failed; says what failed and for which address.
    const std::string& error() const { return error_; }
    // 0..1; exactly 1 only once the request is done.
    float progress() const { return progress_; }
    // The HTTP status of the last response, 0 when there was none (file addresses, no connection).
    long responseCode() const { return responseCode_; }
    // The bytes received; empty until the request has succeeded.
    const std::string& body() const { return body_; }
    // The body as UTF-8 text, without a leading byte-order mark.
    std::string text() const;

    // Stops the transfer; the request ends as an error at once. No effect once done.
    void Abort();

protected:
    // For backends, called from their Poll only.
    void SetProgress(float progress);
    void Succeed(long responseCode, std::string body);
    void Fail(std::string message, long responseCode = 0);
    // Stops the backend's transfer and frees what it holds; called by Abort. A backend's destructor
    // calls it too, since a base destructor cannot reach the derived class.
    virtual void CancelTransfer() = 0;

private:
    std::string url_;
    bool done_ = false;
    std::string error_;
    float progress_ = 0.0f;
    long responseCode_ = 0;
    std::string body_;
};

}  // namespace engine
