#pragma once
// The records of a house-ad configuration file: a header line, then one record per line with
// tab-separated fields (icons 7, videos 9; the fourth is the priority, a whole number). Reading
// stops at the first line that is short or whose priority is no number: what came before stays.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrloSDK {

struct HouseAdConfig {
    /// The file's lines, the header first.
    std::vector<std::string> lines;
    /// The records' fields by AdId (line index); index 0 stays empty, every other record has
    /// exactly the kind's number of fields.
    std::vector<std::vector<std::string>> records;
    /// False when reading stopped at a bad line (or the file has no record line).
    bool complete = false;

    /// Reads a configuration text of `fields` fields per record, at most `maxRecords` records;
    /// a bad line and records past the limit are logged with `kind` ("icon", "video").
    static HouseAdConfig Read(std::string_view text, std::string_view kind, size_t fields, int maxRecords);
    /// A priority field as a number; nothing when it is not a whole number that fits an int.
    static std::optional<int> ReadPriority(std::string_view text);
};

}  // namespace OrloSDK
