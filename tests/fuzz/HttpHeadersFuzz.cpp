// The head of an HTTP response as libcurl hands it over, line by line: status lines, fields,
// folded lines, blank lines and junk. The head is refused past its cap, the fields kept are
// those of the last response, and every kept name is a token found again by lookups.

#include "FuzzSupport.h"

#include "engine/platform/HttpHeaders.h"
#include "engine/platform/WebTransfer.h"

namespace {

bool IsToken(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(fuzz::Text(data, size));
    engine::HttpHeaders headers;
    std::string statusLine;
    engine::WebRequest::Transfer t;
    t.headers = &headers;
    t.statusLine = &statusLine;
    t.maxHeaderBytes = 2048;

    // libcurl calls back once per line, the line end included.
    size_t fed = 0;
    bool refused = false;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const size_t bytes = end - start;
        const size_t taken = engine::detail::OnHeaderLine(text.data() + start, 1, bytes, &t);
        fed += bytes;
        if (taken != bytes) {
            refused = true;
            break;
        }
        start = end;
    }
    FUZZ_CHECK(t.headerBytes == fed, "every byte of the head is counted");
    FUZZ_CHECK(refused == (fed > t.maxHeaderBytes), "the head is refused exactly when it passes the cap");
    FUZZ_CHECK(refused == t.headersTooLarge, "a refused head is reported as too large");
    FUZZ_CHECK(statusLine.find('\n') == std::string::npos, "the status line keeps no line end");

    for (const auto& e : headers.entries()) {
        FUZZ_CHECK(IsToken(e.name), "a kept field name is an HTTP token");
        FUZZ_CHECK(e.value.empty() || (e.value.front() != ' ' && e.value.front() != '\t' && e.value.back() != ' ' &&
                                       e.value.back() != '\t'),
                   "a kept value has no surrounding spaces");
        FUZZ_CHECK(e.value.find('\n') == std::string::npos, "a kept value holds no line end");
        const auto first = headers.Find(e.name);
        FUZZ_CHECK(first.has_value(), "a kept field is found by its name");
        const auto all = headers.FindAll(e.name);
        FUZZ_CHECK(!all.empty() && all.front() == *first, "the first of all values is the one found");
    }
    return 0;
}
