// The Date header's parser: any text is either refused or read as a moment that writes back
// as an IMF-fixdate reading as the same moment.

#include "FuzzSupport.h"

#include "engine/platform/HttpDate.h"

using engine::HttpDate;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    fuzz::FixClock();  // two-digit years and fetch times read the device clock
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed = HttpDate::Parse(fuzz::Text(data, size));
    if (!parsed) return 0;
    FUZZ_CHECK(parsed->time_since_epoch() % std::chrono::seconds{1} == std::chrono::seconds{0},
               "a date reads as whole seconds");
    const std::string written = HttpDate::Format(*parsed);
    const auto again = HttpDate::Parse(written);
    FUZZ_CHECK(again.has_value(), "a read date writes as a date that reads");
    FUZZ_CHECK(*again == *parsed, "a read date writes back as the same moment");
    return 0;
}
