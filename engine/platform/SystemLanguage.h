#pragma once
// The device's language setting, as the game reads it. On the desktop it comes from the locale
// of the environment (LC_ALL, LC_MESSAGES, LANG: "de_DE.UTF-8", "zh_TW", "pt-BR"); the command
// line may stand in for it (--language German). The interface language the game shows is
// chosen from it elsewhere; this is only what the device says.

#include <optional>
#include <span>
#include <string_view>

namespace engine::platform {

/// A language a device can be set to. Chinese is the generic setting, neither simplified nor
/// traditional (a bare "zh" locale).
enum class SystemLanguage {
    Unknown,
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified,
    ChineseTraditional, Czech, Danish, Dutch, English, Estonian, Faroese, Finnish, French, German,
    Greek, Hebrew, Hindi, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean, Latvian,
    Lithuanian, Norwegian, Persian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak,
    Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Uzbek, Vietnamese,
};

/// The name of a system language ("ChineseTraditional"; "Unknown").
std::string_view SystemLanguageName(SystemLanguage language);
/// Every system language but Unknown, in name order.
std::span<const SystemLanguage> SystemLanguages();

/// Reads a language setting: a name ("German", any case) or a locale ("de", "de_DE.UTF-8",
/// "zh-Hant", "zh_CN"). Nothing when it names no language (an empty string, "C" and "POSIX"
/// name none either).
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text);

/// The language of the environment's locale (LC_ALL, then LC_MESSAGES, then LANG); Unknown
/// when none is set or it names no language.
SystemLanguage EnvironmentSystemLanguage();

/// The device's language: the one set by SetSystemLanguage, else the environment's (read once).
SystemLanguage CurrentSystemLanguage();
/// Sets what the device's language reads as (the app's --language; tests).
void SetSystemLanguage(SystemLanguage language);
/// Forgets a language set by SetSystemLanguage: the environment's is read again.
void ResetSystemLanguage();

}  // namespace engine::platform
