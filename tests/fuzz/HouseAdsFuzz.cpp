// The house-ad configuration files (icons: 7 tab-separated fields, videos: 9): any text reads
// as the records before its first bad line, no more than the limit, each with exactly its
// kind's fields and a priority that is a number, and none altered on the way.

#include "FuzzSupport.h"

#include "sdk/houseads/HouseAdConfig.h"

using OrloSDK::HouseAdConfig;

namespace {

constexpr int kMaxRecords = 50;

void Check(std::string_view text, size_t fields) {
    const HouseAdConfig config = HouseAdConfig::Read(text, fields == 7 ? "icon" : "video", fields, kMaxRecords);
    std::string joined;
    for (size_t i = 0; i < config.lines.size(); ++i) joined += (i == 0 ? "" : "\n") + config.lines[i];
    FUZZ_CHECK(joined == text, "the lines are the file's, line ends aside");
    FUZZ_CHECK(!config.records.empty() && config.records[0].empty(), "AdId 0 is no record");
    const size_t read = config.records.size() - 1;
    FUZZ_CHECK(read <= static_cast<size_t>(kMaxRecords), "no more records than the limit");
    FUZZ_CHECK(read < config.lines.size() || read == 0, "a record per line at most");
    if (config.complete) {
        FUZZ_CHECK(read == std::min(config.lines.size() - 1, static_cast<size_t>(kMaxRecords)),
                   "a complete read has every line up to the limit");
    }
    for (size_t id = 1; id < config.records.size(); ++id) {
        const auto& record = config.records[id];
        FUZZ_CHECK(record.size() == fields, "a record has its kind's fields");
        FUZZ_CHECK(HouseAdConfig::ReadPriority(record[3]).has_value(), "a record's priority is a number");
        std::string prefix;
        for (size_t f = 0; f < fields; ++f) prefix += (f == 0 ? "" : "\t") + record[f];
        const std::string& line = config.lines[id];
        FUZZ_CHECK(line.compare(0, prefix.size(), prefix) == 0 &&
                       (line.size() == prefix.size() || line[prefix.size()] == '\t'),
                   "a record's fields are its line's, in order");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    Check(text, 7);
    Check(text, 9);
    return 0;
}
