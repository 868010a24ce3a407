// Translations: a gettext message catalogue (.mo) read in place, the language in use, and
// the choice of language from what the system or the player asks for. The source texts are
// Hungarian, the design's own; a language without a catalogue shows them as they stand.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zaf::i18n {

// A compiled catalogue in memory that outlives it (msgfmt sorts the messages, so a lookup
// is a binary search). Plural forms are not used by the game and not read.
class Catalogue {
 public:
  // nullopt unless the bytes are a whole catalogue: magic, revision 0, every string inside.
  static std::optional<Catalogue> parse(std::string_view mo);
  // The translation of a message, or nullptr when the catalogue has none (or an empty one).
  const char* find(std::string_view msgid) const;
  const char* find(std::string_view context, std::string_view msgid) const;
  std::size_t size() const { return count_; }

 private:
  std::string_view text(std::uint32_t table, std::uint32_t i) const;
  std::uint32_t word(std::size_t at) const;

  std::string_view mo_;
  bool swapped_ = false;
  std::uint32_t count_ = 0, originals_ = 0, translations_ = 0;
};

// A catalogue built into the program: its language code ("en") and its .mo bytes.
struct Embedded {
  std::string_view language;
  std::string_view mo;
};
// The catalogues linked into this program (one generated source defines it).
std::span<const Embedded> EmbeddedCatalogues();
// One more catalogue, kept for the rest of the run (the tests' pseudo-language).
void Add(Embedded catalogue);

// The source texts' language.
inline constexpr std::string_view kSourceLanguage = "hu";

// The languages a player can choose: the source language first, then every built-in one.
std::vector<std::string> Available();
// The first of the wanted languages (POSIX locale names such as "en_GB.UTF-8", BCP 47 tags
// such as "en-GB", or bare codes) that is available, tried whole and then by its language
// alone; "C" and "POSIX" (with any encoding) stand for the source texts. The source language when none is.
std::string Choose(std::span<const std::string> wanted);
// The available language that one wanted name stands for, if any.
std::optional<std::string> Match(std::string_view wanted);
// What a POSIX system asks for, in gettext's order: LC_ALL, else LC_MESSAGES, else LANG
// names the locale; unless it is the C or POSIX locale, LANGUAGE's colon-separated list comes first.
std::vector<std::string> WantedByEnvironment(const char* (*get)(const char*));

// Makes a language the one in use (Choose's result or any available code); false, and the
// source texts, for a language without a catalogue.
bool Use(std::string_view language);
std::string_view InUse();

// The text to show for a source text: its translation in the language in use, or itself.
const char* tr(const char* msgid);
const char* tr(const char* context, const char* msgid);

// Marks a source text for the catalogue where it is stored untranslated (form tables, error
// messages); it is translated where it is shown.
constexpr const char* N_(const char* msgid) { return msgid; }

// A translated text with "%s" (or "%d") replaced by the arguments in turn; "%%" is "%".
std::string Format(std::string_view text, std::initializer_list<std::string_view> arguments);

}  // namespace zaf::i18n
