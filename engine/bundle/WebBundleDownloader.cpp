#include "engine/bundle/WebBundleDownloader.h"

#include <algorithm>

#include "engine/web/WebClient.h"

namespace engine {
namespace {

class WebBundleDownload final : public BundleDownload {
public:
    explicit WebBundleDownload(std::shared_ptr<WebRequest> webRequest) : request(std::move(webRequest)) {}

    bool IsDone() const override { return request->isDone(); }
    bool IsError() const override { return request->isError(); }
    std::string Error() const override { return request->error(); }
    float Progress() const override { return request->progress(); }
    // A copy: the request's body is read-only. The cache drops this download, and with it the
    // request and its body, as soon as the bundle has been stored.
    std::string TakeBody() override { return request->body(); }
    void Cancel() override { request->Abort(); }

private:
    std::shared_ptr<WebRequest> request;
};

}  // namespace

BundleDownloader WebBundleDownloader::For(WebClient& client) {
    return [&client](const std::string& url, std::uint64_t maxBytes) -> std::shared_ptr<BundleDownload> {
        WebRequestOptions options = WebRequestOptions::Bundle();
        options.maxBodyBytes = static_cast<std::size_t>(std::min<std::uint64_t>(options.maxBodyBytes, maxBytes));
        auto request = client.Get(url, options);
        if (!request) return nullptr;
        return std::make_shared<WebBundleDownload>(std::move(request));
    };
}

}  // namespace engine
