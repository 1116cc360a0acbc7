/*
 * Folds a folder's file tree into one number in two passes: the first collects relative names, the
 * second feeds each file's name, size and bytes to one StateHash in sorted order.
 */
#include "engine/content/ContentHash.h"

#include "engine/core/Log.h"
#include "engine/core/StateHash.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

std::optional<uint64_t> HashContentFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::follow_directory_symlink, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    if (ec) {
        log::Error("content hash: '{}' cannot be listed: {}", folder.string(), ec.message());
        return std::nullopt;
    }
    // The directory walk has no specified order, so without the sort the same files could hash
    // differently on two machines.
    std::sort(files.begin(), files.end());
    StateHash hash;
    std::vector<char> bytes;
    for (const std::string& name : files) {
        std::ifstream in(folder / name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            log::Error("content hash: '{}' cannot be read", (folder / name).string());
            return std::nullopt;
        }
        // The size goes in ahead of the bytes, marking where one file ends and the next name
        // begins.
        hash.Add(std::string_view(name)).Add(static_cast<uint64_t>(bytes.size())).AddBytes(bytes.data(), bytes.size());
    }
    return hash.value();
}

}  // namespace engine
