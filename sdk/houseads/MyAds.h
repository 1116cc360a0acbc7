#pragma once
// The publisher's own house ads. Remote configuration switches each kind (icon, video) on and
// names its configuration file: a header line, then one record per line, tab-separated (icons
// 7 fields, videos 9). MyAds downloads the files, keeps the records, downloads their media
// into ADCache/ of the data folder in order of priority, and chooses what to show.
//
// Media files are written whole or not at all (temporary file, then rename), never beyond a
// size cap, under a name made of a hash of their address, so no record can write outside the
// cache folder. An icon is kept only when it decodes within kMaxIconSide, a video only when a
// picture of it decodes: whatever a server sends instead never counts as cached.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Sequence.h"
#include "engine/render/PixelImage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrloSDK {

class MyAds final : public engine::Component {
    ORLO_COMPONENT(MyAds)
public:
    /// Largest configuration file read, bytes.
    static constexpr size_t kMaxConfigBytes = 256 * 1024;
    /// Largest icon image downloaded, bytes.
    static constexpr size_t kMaxIconBytes = 2u << 20;
    /// Largest video file downloaded, bytes.
    static constexpr size_t kMaxVideoBytes = 32u << 20;
    /// Widest and tallest icon picture decoded, pixels (a small file may unpack to gigabytes).
    static constexpr int kMaxIconSide = 1024;
    /// Records read from one configuration file at most.
    static constexpr int kMaxRecords = 500;

    std::string curVideoAdStoreURL, curVideoAdName, curVideoAdTitle, curVideoPlayerURL;
    bool isHPAd = true;
    std::vector<int> VideoAdIdsList, HasDownloadedVideoAdIdsList, NeedFirstShowVideoAdIdsList, NeedShowVideoAdIdsList;
    std::string curIconAdStoreURL, curIconAdName;
    std::vector<int> IconAdIdsList, HasDownloadedIconAdIdsList, NeedFirstShowIconAdIdsList;

    /// Icon house ads switched on (remote "showIconAd").
    bool showIconAd = false;
    /// Video house ads switched on (remote "showVideoAd").
    bool showVideoAd = false;
    /// Address of the icon configuration file (remote "iconAdConfigURL").
    std::string iconAdConfigURL;
    /// Address of the video configuration file (remote "videoAdConfigURL").
    std::string videoAdConfigURL;

    /// Longest a configuration file download may take, seconds. [Limit: 1..600]
    float configDownloadSeconds = 20.0f;
    /// Longest an icon download may take, seconds. [Limit: 1..600]
    float iconDownloadSeconds = 30.0f;
    /// Longest a video download may take, seconds. [Limit: 1..3600]
    float videoDownloadSeconds = 120.0f;

    std::string _iconAdTxtData, _videoAdTxtData;
    std::vector<std::string> _iconAds, _videoAds;
    /// The records' fields by AdId (line index); index 0 stays empty.
    std::vector<std::vector<std::string>> _iconAdss, _videoADss;

    /// Asks for the icon configuration file when its address is not "".
    void DownloadIconAdConfigTxt();
    /// Asks for the video configuration file when its address is not "".
    void DownloadVideoAdConfigTxt();
    /// Reads an icon configuration text and starts the download chain.
    void ReadIconConfig(std::string_view text);
    /// Reads a video configuration text and starts the download chain.
    void ReadVideoConfig(std::string_view text);

    /// At least one icon is cached.
    bool HasIconAd() const { return !HasDownloadedIconAdIdsList.empty(); }
    /// Chooses the next icon (sets curIconAdStoreURL and curIconAdName) and reads its picture;
    /// nothing when it does not decode or none was chosen.
    std::optional<engine::render::PixelImage> GetCurIconSprite();
    /// Chooses the next video and sets the cur... video fields; false when none is left to show.
    bool HasVideoAd();

    int IconAdPriority(int id) const;
    std::string IconADName(int id) const;
    std::string IconAdStoreURL(int id) const;
    std::string IconAdDownloadURL(int id) const;
    std::filesystem::path IconAdLocalURL(int id) const;
    bool IconAdIsSelf(int id) const;
    bool HasDownloadIconAd(int id) const;
    int VideoAdPriority(int id) const;
    std::string VideoAdName(int id) const;
    std::string VideoAdStoreURL(int id) const;
    std::string VideoAdTitle(int id) const;
    bool VideoAdIsHPAd(int id) const;
    std::string VideoAdDownloadURL(int id) const;
    std::filesystem::path VideoAdLocalURL(int id) const;
    bool VideoAdIsSelf(int id) const;
    bool HasDownloadVideoAd(int id) const;

    /// The cache folder, ADCache/ in the data folder.
    static std::filesystem::path AdCachePath();
    /// The stable 32-bit hash (FNV-1a) that names a cached file after its address.
    static uint32_t AddressHash(std::string_view address);
    /// Reads a cached picture; nothing (logged) when it does not decode.
    static std::optional<engine::render::PixelImage> LoadTextureByIO(const std::filesystem::path& path);
    /// Writes a cache file atomically; false (logged) on failure.
    static bool CreateFile(const std::filesystem::path& file, std::string_view bytes);
    /// Writes a downloaded video to its cache file when a picture of it decodes; false (logged,
    /// nothing left in the cache) otherwise.
    static bool CreateVideoFile(const std::filesystem::path& file, std::string_view bytes, std::string_view source);

    /// True while a download chain of the kind runs.
    bool IconChainRunning() const { return IsSequenceRunning("IconAdDownloadChain"); }
    bool VideoChainRunning() const { return IsSequenceRunning("VideoAdDownloadChain"); }

private:
    struct Kind;
    Kind IconKind();
    Kind VideoKind();
    void ReadConfig(Kind k, std::string_view text);
    engine::Sequence DownloadConfig(bool icon, std::string url);
    engine::Sequence DownloadChain(bool icon);
    int ChooseId(const std::vector<int>& firstShow, const std::vector<int>& ids, const std::vector<int>& downloaded,
                 bool icon) const;

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"showIconAd", &MyAds::showIconAd},
        engine::Field{"showVideoAd", &MyAds::showVideoAd},
        engine::Field{"iconAdConfigURL", &MyAds::iconAdConfigURL},
        engine::Field{"videoAdConfigURL", &MyAds::videoAdConfigURL},
        engine::Field{"configDownloadSeconds", &MyAds::configDownloadSeconds, engine::Min{1.0f}, engine::Max{600.0f}},
        engine::Field{"iconDownloadSeconds", &MyAds::iconDownloadSeconds, engine::Min{1.0f}, engine::Max{600.0f}},
        engine::Field{"videoDownloadSeconds", &MyAds::videoDownloadSeconds, engine::Min{1.0f}, engine::Max{3600.0f}},
    };
};

}  // namespace OrloSDK
