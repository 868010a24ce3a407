/*
 * Looks up translations in .mo catalogues where they lie in memory and keeps one language current
 * for the whole program. Match, Choose and WantedByEnvironment turn locale names into a language
 * code; Use parses that code's catalogue into one static state, which both forms of tr read. While
 * the state has no catalogue, tr hands back the source text. Lookups rely on the bounds that parse
 * checked. A Catalogue holds only a view, so its bytes must stay put while it or a text found in
 * it is used.
 */
#include "Catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zaf::i18n {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

// Builds the word from single bytes, so neither alignment nor the machine's byte order matters;
// the caller makes sure that four bytes follow. Bytes de 12 04 95 load as 0x950412de unswapped,
// and 95 04 12 de as 0xde120495, which marks a big-endian file.
std::uint32_t Load(std::string_view bytes, std::size_t at, bool swapped) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  return swapped ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3])
                 : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
}

struct State {
  std::string language{kSourceLanguage};
  std::optional<Catalogue> catalogue;
};
std::vector<Embedded>& Added() {
  static std::vector<Embedded> added;
  return added;
}
std::vector<Embedded> All() {
  // Built-in catalogues come before added ones, so Use tries them first when both have the same
  // code.
  std::vector<Embedded> all(EmbeddedCatalogues().begin(), EmbeddedCatalogues().end());
  all.insert(all.end(), Added().begin(), Added().end());
  return all;
}

State& Current() {
  static State state;
  return state;
}

// "en_GB.UTF-8@euro" and "en-GB" both name "en_GB"; its language alone is "en".
std::string Normalised(std::string_view wanted) {
  std::string name(wanted.substr(0, wanted.find_first_of(".@")));
  std::replace(name.begin(), name.end(), '-', '_');
  // Without an underscore this is npos, above every index, so the whole name becomes lower case:
  // "EN" gives "en".
  const auto underscore = name.find('_');
  for (std::size_t i = 0; i < name.size(); ++i)
    name[i] = static_cast<char>(i < underscore ? std::tolower(static_cast<unsigned char>(name[i]))
                                               : std::toupper(static_cast<unsigned char>(name[i])));
  return name;
}

// "C", "C.UTF-8", "POSIX": the locale without a language.
bool NoLanguage(std::string_view locale) {
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  return name == "C" || name == "POSIX";
}

}  // namespace

std::uint32_t Catalogue::word(std::size_t at) const { return Load(mo_, at, swapped_); }

std::string_view Catalogue::text(std::uint32_t table, std::uint32_t i) const {
  const std::size_t entry = table + std::size_t{i} * 8;
  return mo_.substr(word(entry + 4), word(entry));
}

std::optional<Catalogue> Catalogue::parse(std::string_view mo) {
  if (mo.size() < 20) return std::nullopt;
  Catalogue c;
  c.mo_ = mo;
  const std::uint32_t magic = Load(mo, 0, false);
  if (magic != kMagic && magic != kSwappedMagic) return std::nullopt;
  // word() reads through swapped_, so this must be set before the first call to it.
  c.swapped_ = magic == kSwappedMagic;
  if (c.word(4) != 0) return std::nullopt;
  c.count_ = c.word(8);
  c.originals_ = c.word(12);
  c.translations_ = c.word(16);
  for (const std::uint32_t table : {c.originals_, c.translations_}) {
    // Dividing the room left avoids a product that could overflow. With 100 bytes and a table at
    // 28, 72 / 8 allows 9 entries.
    if (table > mo.size() || (mo.size() - table) / 8 < c.count_) return std::nullopt;
    for (std::uint32_t i = 0; i < c.count_; ++i) {
      const std::uint32_t length = c.word(table + std::size_t{i} * 8);
      const std::uint32_t offset = c.word(table + std::size_t{i} * 8 + 4);
      // Each string ends in a NUL inside the file, so a found one can be handed out as is.
      if (offset >= mo.size() || mo.size() - offset <= length || mo[offset + length] != '\0') return std::nullopt;
    }
  }
  return c;
}

const char* Catalogue::find(std::string_view msgid) const {
  // The empty message is the catalogue's header, never a text to show.
  if (msgid.empty()) return nullptr;
  // A match, if there is one, lies in [low, high). This relies on the originals being in ascending
  // byte order, as msgfmt writes them.
  std::uint32_t low = 0, high = count_;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    const std::string_view original = text(originals_, middle);
    // A plural entry holds "singular\0plural"; the singular is what it is looked up by.
    const std::string_view singular = original.substr(0, original.find('\0'));
    if (singular < msgid) {
      low = middle + 1;
    } else if (msgid < singular) {
      high = middle;
    } else {
      const std::string_view translation = text(translations_, middle);
      // The NUL that parse found after each string makes data() a C string. A translation with
      // plural forms therefore reads as its first one.
      return translation.empty() ? nullptr : translation.data();
    }
  }
  return nullptr;
}

const char* Catalogue::find(std::string_view context, std::string_view msgid) const {
  std::string key(context);
  // gettext joins context and message with this byte. The result points into the catalogue, not
  // into key, so it outlives this call.
  key += '\x04';
  key += msgid;
  return find(key);
}

// Only views are kept, so the code and the bytes must outlive every later lookup.
void Add(Embedded catalogue) { Added().push_back(catalogue); }

std::vector<std::string> Available() {
  std::vector<std::string> all{std::string(kSourceLanguage)};
  for (const Embedded& e : All()) all.emplace_back(e.language);
  return all;
}

std::optional<std::string> Match(std::string_view wanted) {
  if (NoLanguage(wanted)) return std::string(kSourceLanguage);
  const std::string name = Normalised(wanted);
  if (name.empty()) return std::nullopt;
  const std::vector<std::string> available = Available();
  const auto has = [&](const std::string& code) {
    return std::find(available.begin(), available.end(), code) != available.end();
  };
  if (has(name)) return name;
  const std::string language = name.substr(0, name.find('_'));
  if (has(language)) return language;
  return std::nullopt;
}

std::string Choose(std::span<const std::string> wanted) {
  for (const std::string& w : wanted)
    if (auto found = Match(w)) return *found;
  return std::string(kSourceLanguage);
}

std::vector<std::string> WantedByEnvironment(const char* (*get)(const char*)) {
  const auto value = [&](const char* name) -> std::string {
    const char* v = get(name);
    return v ? v : "";
  };
  std::string locale = value("LC_ALL");
  if (locale.empty()) locale = value("LC_MESSAGES");
  if (locale.empty()) locale = value("LANG");
  std::vector<std::string> wanted;
  // LANGUAGE is ignored here; Match turns such a name into the source language.
  if (NoLanguage(locale)) return {locale};
  const std::string list = value("LANGUAGE");
  for (std::size_t from = 0; from <= list.size();) {
    // Empty items are dropped: LANGUAGE "fr::en" with LANG "de_DE.UTF-8" gives fr, en,
    // de_DE.UTF-8.
    const std::size_t colon = std::min(list.find(':', from), list.size());
    if (colon > from) wanted.push_back(list.substr(from, colon - from));
    from = colon + 1;
  }
  if (!locale.empty()) wanted.push_back(locale);
  return wanted;
}

bool Use(std::string_view language) {
  State& state = Current();
  for (const Embedded& e : All()) {
    if (e.language != language) continue;
    state.catalogue = Catalogue::parse(e.mo);
    // A catalogue that does not parse is passed over, and a later one with the same code may still
    // serve.
    if (!state.catalogue) continue;
    state.language = language;
    return true;
  }
  state.catalogue.reset();
  state.language = kSourceLanguage;
  return language == kSourceLanguage;
}

std::string_view InUse() { return Current().language; }

const char* tr(const char* msgid) {
  const State& state = Current();
  if (!state.catalogue) return msgid;
  const char* found = state.catalogue->find(msgid);
  return found ? found : msgid;
}

const char* tr(const char* context, const char* msgid) {
  const State& state = Current();
  if (!state.catalogue) return msgid;
  const char* found = state.catalogue->find(context, msgid);
  return found ? found : msgid;
}

std::string Format(std::string_view text, std::initializer_list<std::string_view> arguments) {
  std::string out;
  auto next = arguments.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      const char kind = text[i + 1];
      if (kind == '%') {
        out += '%';
        ++i;
        continue;
      }
      // An argument is copied as it is, so a "%" inside it is not read again. Once the arguments
      // run out, further placeholders stay in the text: "%s/%s" with the one argument "3" gives
      // "3/%s".
      if ((kind == 's' || kind == 'd') && next != arguments.end()) {
        out += *next++;
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace zaf::i18n
