#pragma once
// Names of the achievements and leaderboards of the game-services account. The identifier each
// name stands for on the account is configuration (content/config/gameservices.json), looked
// up by the game-services backend.

namespace OrloSDK::GPGSIds {

inline constexpr const char* achievement_first_blood = "achievement_first_blood";
inline constexpr const char* achievement_im_not_a_newbie = "achievement_im_not_a_newbie";
inline constexpr const char* achievement_pro_killer = "achievement_pro_killer";
inline constexpr const char* achievement_first_headshot = "achievement_first_headshot";
inline constexpr const char* achievement_king_of_headshot = "achievement_king_of_headshot";
inline constexpr const char* achievement_unlock_new_weapon = "achievement_unlock_new_weapon";
inline constexpr const char* achievement_unlock_m16a2 = "achievement_unlock_m16a2";
inline constexpr const char* achievement_unlock_w066 = "achievement_unlock_w066";
inline constexpr const char* achievement_unlock_remington_m870 = "achievement_unlock_remington_m870";
inline constexpr const char* achievement_unlock_m134 = "achievement_unlock_m134";
inline constexpr const char* achievement_unlock_bazooka = "achievement_unlock_bazooka";
inline constexpr const char* achievement_unlock_barrett = "achievement_unlock_barrett";
inline constexpr const char* leaderboard_kill_ranking = "leaderboard_kill_ranking";
inline constexpr const char* leaderboard_headshot_ranking = "leaderboard_headshot_ranking";

}  // namespace OrloSDK::GPGSIds
