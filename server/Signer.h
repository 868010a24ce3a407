// What the server hands a player at a run's start and checks at its finish: a ticket naming
// the hunt, the player, the run and the server's time of the start, signed with HMAC-SHA256
// under a key only the server reads. Also the random run ids and the logs' digests.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zaf::server {

struct Ticket {
  int hunt = 0;
  std::string player;
  std::string run;
  std::int64_t startedMs = 0;
  friend bool operator==(const Ticket&, const Ticket&) = default;
};

class Signer {
 public:
  static constexpr std::string_view kKeyFile = "hunt.key";

  // The key of the data folder dir: read from its key file, or made (32 random bytes) at the
  // first start into a file only the server's user may read or write. A key file that others
  // may read, or of another size, is refused (std::runtime_error saying why): a leaked key
  // lets anyone sign runs. Processes that share a database must share this file.
  static Signer ForDataFolder(const std::filesystem::path& dir);
  explicit Signer(const std::array<unsigned char, 32>& key) : key_(key) {}

  // "z1.<hunt>.<player>.<run>.<started ms>.<64 hex digits of the MAC>": plain to read, as
  // nothing in it is secret, and impossible to alter without the key.
  std::string sign(const Ticket& ticket) const;
  // The ticket, when token is one this key signed, else std::nullopt.
  std::optional<Ticket> verify(std::string_view token) const;

 private:
  std::string mac(std::string_view text) const;
  std::array<unsigned char, 32> key_;
};

// 128 random bits from the system's generator, as 32 lower-case hex digits.
std::string RandomId();
// SHA-256 of text, as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view text);

// A player id as the game makes it: 16 to 64 of A-Z a-z 0-9 '-' '_'.
bool IsPlayerId(std::string_view id);
// A run id as RandomId makes it.
bool IsRunId(std::string_view id);

}  // namespace zaf::server
